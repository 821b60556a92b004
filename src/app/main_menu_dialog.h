// The main menu: nine buttons, top to bottom, each standing for a command by
// its id, and beneath them a status line saying how the last test run went.
// The menu only says which command was chosen; the application carries it
// out and fills the status line.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace vokarin {

// Command ids of the menu buttons (and of the About item).
enum MenuCommand : int {
    CommandStartNewTest = 1000,
    CommandBrowseDatabase = 1001,
    CommandTestList = 1002,
    CommandSlaveMode = 1006,
    CommandChooseDatabase = 1004,
    CommandSyncSettings = 1005,
    CommandTestSignalPort = 5,
    CommandChangeLanguage = 4,
    CommandExit = 3,
    CommandAbout = 16,
};

// The buttons in the order they stand.
inline constexpr std::array<int, 9> kMenuButtonOrder = {
    CommandStartNewTest,   CommandBrowseDatabase, CommandTestList,
    CommandSlaveMode,      CommandChooseDatabase, CommandSyncSettings,
    CommandTestSignalPort, CommandChangeLanguage, CommandExit};

class CVokarinDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CVokarinDlg(QWidget* parent = nullptr);

    QPushButton* button(int command) const;
    // Makes the button of `command` the default one and gives it the focus.
    void setDefaultCommand(int command);
    // Hidden and disabled while a test or slave mode runs.
    void setBusy(bool busy);
    bool busy() const { return busy_; }
    // The status line's lines (UTF-8); none hides it.
    void setStatusLines(const std::vector<std::string>& lines);
    QString statusText() const;

  Q_SIGNALS:
    // A button (other than Exit, which closes the menu) or the About item.
    void commandChosen(int command);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void keepOnScreen();

    std::array<QPushButton*, kMenuButtonOrder.size()> buttons_{};
    QLabel* status_ = nullptr;
    bool busy_ = false;
    QRect savedGeometry_;
};

} // namespace vokarin
