/*
 * Tests the menu dialog by itself: a signal spy records commandChosen and nothing carries the
 * commands out. kMenuButtonOrder is the shared list of command ids by which the tests find the
 * buttons and check their order. The last test covers the busy state, in which the menu is hidden
 * for a run and must not act on keys pressed in the meantime.
 */
#include "app/main_menu_dialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace vokarin;

class MainMenuTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void buttonsStandInOrderWithTheirTexts() {
        CVokarinDlg menu;
        // The loop below indexes this array by position in kMenuButtonOrder, so it needs one text
        // for each id, in the same order.
        const char* texts[] = {"Начать новый тест",
                               "Просмотреть базу данных",
                               "Показать список тестов",
                               "Переключиться в режим подчиненного",
                               "Установить базу данных",
                               "Изменить параметры синхронизации",
                               "Изменить порт для тестового сигнала",
                               "Change language",
                               "Выйти"};
        // Showing the dialog makes its layout place the buttons; their positions mean nothing
        // before that.
        menu.show();
        // Starts below zero so that a first button at y = 0 would still count as lower than the
        // one before.
        int previousY = -1;
        for (size_t i = 0; i < kMenuButtonOrder.size(); ++i) {
            QPushButton* b = menu.button(kMenuButtonOrder[i]);
            QVERIFY(b);
            QCOMPARE(b->text(), QString::fromUtf8(texts[i]));
            QVERIFY(b->geometry().y() > previousY);
            previousY = b->geometry().y();
        }
    }

    void eachButtonChoosesItsCommandAndExitCloses() {
        CVokarinDlg menu;
        QSignalSpy chosen(&menu, &CVokarinDlg::commandChosen);
        // Exit is left out because it closes the dialog and sends no command. That leaves eight of
        // the nine buttons, and the count must still be 8 after Exit has been clicked.
        for (int id : kMenuButtonOrder)
            if (id != CommandExit)
                menu.button(id)->click();
        QCOMPARE(chosen.count(), 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(chosen[i][0].toInt(), kMenuButtonOrder[static_cast<size_t>(i)]);
        menu.show();
        QSignalSpy rejected(&menu, &QDialog::rejected);
        menu.button(CommandExit)->click();
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(chosen.count(), 8);
    }

    void theDefaultButtonFollowsTheLastRun() {
        CVokarinDlg menu;
        QVERIFY(menu.button(CommandStartNewTest)->isDefault());
        menu.setDefaultCommand(CommandSlaveMode);
        QVERIFY(menu.button(CommandSlaveMode)->isDefault());
        // Setting a new default must take the mark away from the old button, not add a second one.
        QVERIFY(!menu.button(CommandStartNewTest)->isDefault());
    }

    void busyHidesTheMenuAndDropsInputQueuedMeanwhile() {
        CVokarinDlg menu;
        menu.show();
        menu.move(120, 80);
        const QRect before = menu.geometry();
        QSignalSpy chosen(&menu, &CVokarinDlg::commandChosen);
        menu.setBusy(true);
        QVERIFY(!menu.isVisible());
        QVERIFY(!menu.isEnabled());
        // The subject presses Space and Enter during the test.
        QPushButton* focused = menu.button(CommandStartNewTest);
        for (int key : {Qt::Key_Space, Qt::Key_Return}) {
            // Posted events wait in the queue, which takes ownership of them. They are still there
            // when setBusy(false) is called, so that call is the one that has to drop them.
            QCoreApplication::postEvent(focused,
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            QCoreApplication::postEvent(focused,
                                        new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
        }
        menu.setBusy(false);
        // Delivers whatever is left in the queue. A key press that survived would click the start
        // button and raise the count checked below.
        QCoreApplication::processEvents();
        QVERIFY(menu.isVisible());
        QVERIFY(menu.isEnabled());
        // Hiding and showing again must bring the menu back to the place the operator moved it to.
        QCOMPARE(menu.geometry(), before);
        QCOMPARE(chosen.count(), 0);
    }
};

QTEST_MAIN(MainMenuTest)
#include "test_main_menu.moc"
