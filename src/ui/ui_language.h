// The chosen user-interface language: our translation (the file that
// LANGUAGE.CFG names for it) and Qt's own (qtbase_<code>.qm, for Qt's
// standard buttons and dialogs), installed for the Qt widgets and for the
// engine's messages alike. Without a translation of ours the built-in
// Russian texts stay, and Qt's texts are then Russian too.
#pragma once

#include "platform/string_table.h"
#include "session/language_list.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <optional>
#include <string>

namespace vokarin {

class UiLanguage {
  public:
    // The translation context of every user-interface text.
    static constexpr const char* kContext = "Vokarin";
    // The language of the built-in texts.
    static constexpr const char* kBuiltinCode = "ru";

    UiLanguage() = default;
    UiLanguage(const UiLanguage&) = delete;
    UiLanguage& operator=(const UiLanguage&) = delete;
    ~UiLanguage() {
        setTextTranslation({});
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(&qt_);
    }

    // Loads the translations of language `index` of the program folder's
    // list (nothing of ours for an index outside the list or a file that
    // does not load).
    void load(const std::string& programFolder, int32_t index) {
        std::string code = kBuiltinCode;
        const std::optional<LanguageEntry> entry = languageEntry(programFolder, index);
        const std::optional<std::string> library = languageLibraryPath(programFolder, index);
        if (entry && library && ours_.load(QString::fromStdString(*library)))
            code = entry->thirdWord;
        translated_ = !ours_.isEmpty();
        // Without Qt's translation (the package missing) its texts stay English.
        static_cast<void>(qt_.load(QStringLiteral("qtbase_") + QString::fromStdString(code),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    }

    // Makes ours the translation of the built-in texts (uiText and the
    // engine's messages) and, when there is an application object, Qt's own
    // that of Qt's widgets.
    void install() {
        setTextTranslation([this](std::string_view builtin) {
            const std::string source(builtin);
            const QString text = ours_.translate(kContext, source.c_str());
            return text.isEmpty() ? source : text.toStdString();
        });
        if (QCoreApplication::instance())
            QCoreApplication::installTranslator(&qt_);
    }

    // A translation of ours is loaded.
    bool translated() const { return translated_; }
    // Qt's own translation is loaded.
    bool qtTranslated() const { return !qt_.isEmpty(); }

  private:
    QTranslator ours_, qt_;
    bool translated_ = false;
};

} // namespace vokarin
