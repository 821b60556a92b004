// Helpers for the Qt tests: a settings root of the test's own, the widgets
// of a window found by name, typing as the operator does, and acting on the
// modal dialog that a call is about to open.
#pragma once

#include "platform/string_table.h"
#include "support/wait.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <chrono>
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

// The child widget of `parent` called `name`; a test without it cannot go on.
template <class T> T* child(QWidget& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}

// Types `text` into `edit` as the operator would (replacing what is there).
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key clicks can only type Latin-1; other text goes in as typed by an
    // input method.
    bool latin = true;
    for (QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// The whole content of a file (empty when it cannot be read).
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
inline QByteArray fileBytes(const std::string& path) {
    return fileBytes(QString::fromStdString(path));
}

// Runs `act` on the next modal dialog once it is shown (polling the event
// loop that the dialog's exec() runs); gives up at `deadline`.
inline void whenModal(std::function<void(QWidget*)> act,
                      Clock::time_point deadline = Clock::now() + kPatience) {
    QTimer::singleShot(10, [act = std::move(act), deadline]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else if (Clock::now() < deadline)
            whenModal(std::move(act), deadline);
    });
}

} // namespace vokarin::test
