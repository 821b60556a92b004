// Helpers for the Qt tests: a settings root of the test's own, and acting on
// the modal dialog that a call is about to open.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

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
