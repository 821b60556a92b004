/*
 * Checks that closing the real message box yields the matching MessageAnswer and that its
 * Windows-1251 text appears as Unicode. Every row shows one box through MessageBoxSink, and a
 * handler set beforehand presses a button or a key in it.
 */
#include "app/message_box_dialog.h"
#include "support/ui_support.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace vokarin;

class MessageBoxTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void answersFollowTheButtonPressed() {
        struct Case {
            MessageButtons buttons;
            QMessageBox::StandardButton press; // NoButton: the key below
            MessageAnswer answer;
            // A row without its own key presses Escape, which must give Cancel or No. The last row
            // presses Return instead, so No is shown to be the default button too.
            Qt::Key key = Qt::Key_Escape;
        } cases[] = {
            {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
            {MessageButtons::OkCancel, QMessageBox::Ok, MessageAnswer::Ok},
            {MessageButtons::OkCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
            {MessageButtons::OkCancel, QMessageBox::NoButton, MessageAnswer::Cancel},
            {MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes},
            {MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
            {MessageButtons::YesNoDefaultNo, QMessageBox::Yes, MessageAnswer::Yes},
            {MessageButtons::YesNoDefaultNo, QMessageBox::NoButton, MessageAnswer::No},
            {MessageButtons::YesNoDefaultNo, QMessageBox::NoButton, MessageAnswer::No,
             Qt::Key_Return},
        };
        MessageBoxSink sink;
        for (const Case& c : cases) {
            QString shown;
            // Set before show(), because show() returns only with the answer, and that needs
            // someone to close the box.
            test::whenModal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                shown = box->text();
                if (c.press == QMessageBox::NoButton)
                    QTest::keyClick(box, c.key);
                else
                    box->button(c.press)->click();
            });
            // Windows-1251 text shown as Unicode.
            QCOMPARE(sink.show("\xD2\xE5\xF1\xF2", c.buttons), c.answer);
            // If the handler never ran, shown would still be empty and fail here.
            QCOMPARE(shown, QString::fromUtf8("Тест"));
        }
    }
};

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"
