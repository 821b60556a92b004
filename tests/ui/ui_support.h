// Helpers for the Qt tests: a settings root of the test's own, and acting on
// the modal dialog that a call is about to open.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vokarin::test {

// Points the settings store at a fresh folder for as long as it lives.
class ScopedSettingsRoot {
  public:
    ScopedSettingsRoot() { qputenv("VOKARIN_CONFIG_DIR", dir_.path().toLocal8Bit()); }
    ~ScopedSettingsRoot() { qunsetenv("VOKARIN_CONFIG_DIR"); }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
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
