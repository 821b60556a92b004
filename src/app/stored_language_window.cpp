/*
 * Turns the stored language index into a library path and installs the translator only after it
 * has loaded; Qt keeps a pointer to it, so the caller's object must live on.
 */
#include "app/stored_language_window.h"

#include "app/language_list.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QTranslator>

namespace vokarin {

void loadStoredLanguage(QTranslator& translator, const std::string& programFolder) {
    const int32_t index = readLanguageIndex(SettingsStore::fromEnvironment());
    if (std::optional<std::string> library = languageLibraryPath(programFolder, index))
        if (translator.load(QString::fromStdString(*library)))
            QCoreApplication::installTranslator(&translator);
}

} // namespace vokarin
