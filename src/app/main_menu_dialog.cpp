/*
 * Builds the main menu from kMenuButtonOrder and turns clicks into command ids. Exit rejects the
 * dialog; the other buttons, and the About item of the context menu, emit commandChosen and leave
 * the work to the receiver. Around a run, setBusy hides the menu and later brings it back in its
 * old place. Status lines can make the window grow, so setting them also pulls it back onto the
 * screen.
 */
#include "app/main_menu_dialog.h"

#include "ui/ui_text.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace vokarin {
namespace {

const char* buttonText(int command) {
    switch (command) {
    case CommandStartNewTest:
        return "Начать новый тест";
    case CommandBrowseDatabase:
        return "Просмотреть базу данных";
    case CommandTestList:
        return "Показать список тестов";
    case CommandSlaveMode:
        return "Переключиться в режим подчиненного";
    case CommandChooseDatabase:
        return "Установить базу данных";
    case CommandSyncSettings:
        return "Изменить параметры синхронизации";
    case CommandTestSignalPort:
        return "Изменить порт для тестового сигнала";
    case CommandChangeLanguage:
        return "Change language";
    // CommandExit has no case of its own, so an id added to kMenuButtonOrder without a case here
    // would also be captioned as the exit button.
    default:
        return "Выйти";
    }
}

} // namespace

CVokarinDlg::CVokarinDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Vokarin"));
    auto* layout = new QVBoxLayout(this);
    for (size_t i = 0; i < kMenuButtonOrder.size(); ++i) {
        const int command = kMenuButtonOrder[i];
        auto* b = new QPushButton(uiText(buttonText(command)), this);
        b->setObjectName(QStringLiteral("command%1").arg(command));
        b->setAutoDefault(false);
        layout->addWidget(b);
        // `buttons_` runs parallel to kMenuButtonOrder, and button() relies on the same index
        // meaning the same command in both.
        buttons_[i] = b;
        if (command == CommandExit)
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
        else
            connect(b, &QPushButton::clicked, this,
                    [this, command] { Q_EMIT commandChosen(command); });
    }
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(uiText("Последний тест"));
    status_->setTextFormat(Qt::PlainText);
    // Each line whole (paths do not wrap): the menu grows to show them.
    status_->setWordWrap(false);
    status_->hide();
    layout->addWidget(status_);
    // Needs the buttons made above, because it looks the command up among them.
    setDefaultCommand(CommandStartNewTest);
}

void CVokarinDlg::setStatusLines(const std::vector<std::string>& lines) {
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    status_->setText(texts.join(QLatin1Char('\n')));
    // Screen readers read the lines after the line's name.
    status_->setAccessibleDescription(status_->text());
    status_->setVisible(!texts.isEmpty());
    // Called after the text and visibility are set, so that the new height is the one measured.
    keepOnScreen();
}

void CVokarinDlg::keepOnScreen() {
    if (!isVisible() || !screen())
        return;
    // The menu has grown to its lines: moved back where it would leave the
    // screen.
    layout()->activate();
    const QRect area = screen()->availableGeometry();
    // The layout has just been activated, so the frame already includes the growth. The moves keep
    // its size.
    QRect frame = frameGeometry();
    // Right and bottom go first, left and top last, so a frame larger than the screen keeps its
    // top left corner in view. With an area from 0 to 1023, a frame 1100 wide is first moved to
    // left -76, then back to 0.
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    move(frame.topLeft());
}

QString CVokarinDlg::statusText() const {
    return status_->text();
}

QPushButton* CVokarinDlg::button(int command) const {
    for (size_t i = 0; i < kMenuButtonOrder.size(); ++i)
        if (kMenuButtonOrder[i] == command)
            return buttons_[i];
    return nullptr;
}

// An id without a button, such as CommandAbout, leaves the menu with no default button.
void CVokarinDlg::setDefaultCommand(int command) {
    for (QPushButton* b : buttons_)
        b->setDefault(false);
    if (QPushButton* b = button(command)) {
        b->setDefault(true);
        b->setFocus();
    }
}

void CVokarinDlg::setBusy(bool busy) {
    // A repeated call is ignored, so savedGeometry_ is taken only on the change to busy and used
    // only on the change back.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy) {
        savedGeometry_ = geometry();
        setEnabled(false);
        hide();
    } else {
        // Input queued for the menu during the run reaches it while it is
        // still disabled, and is dropped.
        show();
        setGeometry(savedGeometry_);
        QCoreApplication::processEvents();
        setEnabled(true);
    }
}

void CVokarinDlg::contextMenuEvent(QContextMenuEvent* event) {
    const QString about = uiText(AboutMenuItem);
    // With no text for the About item there is nothing to offer, and no menu opens.
    if (about.isEmpty())
        return;
    QMenu menu(this);
    QAction* item = menu.addAction(about);
    // exec returns null when the menu is dismissed, which does not equal `item`, so nothing is
    // emitted.
    if (menu.exec(event->globalPos()) == item)
        Q_EMIT commandChosen(CommandAbout);
}

} // namespace vokarin
