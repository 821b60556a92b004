// Helpers for the Qt tests: a settings root of the test's own, and acting on
// the modal dialog that a call is about to open.
#pragma once

#include "platform/string_table.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <functional>
#include <string>

namespace vokarin::test {

// Points the settings store and the user's data folder at fresh folders for
// as long as it lives (never the user's ~/.config or ~/.local/share).
class ScopedSettingsRoot {
  public:
    ScopedSettingsRoot() {
        qputenv("VOKARIN_CONFIG_DIR", dir_.path().toLocal8Bit());
        qputenv("VOKARIN_DATA_DIR", data_.path().toLocal8Bit());
    }
    ~ScopedSettingsRoot() {
        qunsetenv("VOKARIN_CONFIG_DIR");
        qunsetenv("VOKARIN_DATA_DIR");
    }
    QString path() const { return dir_.path(); }
    // The user's data folder.
    QString dataPath() const { return data_.path(); }

  private:
    QTemporaryDir dir_;
    QTemporaryDir data_;
};

// Makes the built English translation that of every user-interface text
// (uiText and the engine's messages) for as long as it lives.
class ScopedEnglish {
  public:
    ScopedEnglish() {
        loaded_ = english_.load(QStringLiteral(VOKARIN_BIN_DIR "/vokarin_en.qm"));
        setTextTranslation([this](std::string_view builtin) {
            const std::string source(builtin);
            const QString text = english_.translate(UiLanguage::kContext, source.c_str());
            return text.isEmpty() ? source : text.toStdString();
        });
    }
    ~ScopedEnglish() { setTextTranslation({}); }
    ScopedEnglish(const ScopedEnglish&) = delete;
    ScopedEnglish& operator=(const ScopedEnglish&) = delete;
    bool loaded() const { return loaded_; }

  private:
    QTranslator english_;
    bool loaded_ = false;
};

// Runs `act` on the next modal dialog once it is shown (polling the event
// loop that the dialog's exec() runs); gives up after `attempts` polls.
inline void whenModal(std::function<void(QWidget*)> act, int attempts = 500) {
    QTimer::singleShot(10, [act = std::move(act), attempts]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else if (attempts > 0)
            whenModal(std::move(act), attempts - 1);
    });
}

} // namespace vokarin::test
