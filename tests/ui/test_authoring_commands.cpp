/*
 * Checks that malformed edit-sound and edit-texts command lines are claimed as authoring commands
 * yet end with 64, while a plain "edit" and an empty list are not claimed.
 */
#include "app/authoring_command_dialog.h"

#include <QtTest>

using namespace vokarin;

class AuthoringCommandsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void wrongUsageExits64WithoutADialog() {
        const std::vector<std::vector<std::string>> wrong = {
            {"edit-sound"},
            {"edit-sound", "a.WPR", "b.WPR"},
            {"edit-sound", "--new"},
            {"edit-texts"},
            {"edit-texts", "a.PRO", "--old"},
            {"edit-texts", "--new"},
            {"edit-texts", "a.PRO", "--new", "x"},
        };
        for (const std::vector<std::string>& args : wrong) {
            // A lone "edit-sound" must still be claimed; it is running it that yields 64.
            QVERIFY(isAuthoringCommand(args));
            QCOMPARE(runAuthoringCommand(args, "/tmp/"), 64);
        }
        QVERIFY(!isAuthoringCommand({"edit"}));
        QVERIFY(!isAuthoringCommand({}));
    }
};

QTEST_MAIN(AuthoringCommandsTest)
#include "test_authoring_commands.moc"
