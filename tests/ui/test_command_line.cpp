/*
 * Runs the built vokarin program as a child process and checks its exit code and what it writes to
 * its two output channels. The home folder comes from the --home option or from VOKARIN_HOME, and
 * a folder that cannot be used gives 66 in both cases.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void aBadProgramFolderOrArgumentIsRefused() {
        QTemporaryDir dir;
        // A path component of 300 characters is over the usual limit of 255, so this folder fails
        // for its length.
        const QString tooLong = dir.path() + "/" + QString(300, QChar('d'));
        const struct {
            QStringList args;
            int exitCode;
        } cases[] = {
            {{"--home", dir.path() + "/missing"}, 66},
            {{"--home", tooLong}, 66},
            {{"--home", dir.path(), "--colour", "blue"}, 64},
        };
        // The last case names a folder that exists, so its 64 comes from the unknown option and
        // not from the home folder.
        for (const auto& c : cases) {
            QProcess vokarin;
            vokarin.setProcessChannelMode(QProcess::SeparateChannels);
            vokarin.start(QStringLiteral(VOKARIN_BIN_DIR "/vokarin"), c.args);
            // The exit code means something only once the process has ended; a failed start or a
            // timeout stops the test here.
            QVERIFY(vokarin.waitForFinished(20000));
            QCOMPARE(vokarin.exitCode(), c.exitCode);
            QVERIFY(!vokarin.readAllStandardError().isEmpty());
            QVERIFY(vokarin.readAllStandardOutput().isEmpty());
        }
    }

    void homeFromTheEnvironmentIsUsedWhenNoOptionIsGiven() {
        QProcess vokarin;
        // Starts from the inherited variables, because setProcessEnvironment replaces the whole
        // environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VOKARIN_HOME", "/nonexistent/vokarin-home");
        vokarin.setProcessEnvironment(env);
        vokarin.start(QStringLiteral(VOKARIN_BIN_DIR "/vokarin"), {});
        QVERIFY(vokarin.waitForFinished(20000));
        QCOMPARE(vokarin.exitCode(), 66);
        // The variable was set without the final slash; the message names the folder with it.
        QVERIFY(vokarin.readAllStandardError().contains("/nonexistent/vokarin-home/"));
    }

    void runGoesToTheRunFlowWithTheHomeOptionTakenOut() {
        QTemporaryDir home; // no test list: the run ends with result 4
        QTemporaryDir config;
        QProcess vokarin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VOKARIN_CONFIG_DIR", config.path());
        // The dummy drivers let SDL start without a display or a sound device.
        env.insert("SDL_VIDEODRIVER", "dummy");
        env.insert("SDL_AUDIODRIVER", "dummy");
        vokarin.setProcessEnvironment(env);
        vokarin.start(QStringLiteral(VOKARIN_BIN_DIR "/vokarin"),
                      {"run", "1", "--home", home.path()});
        QVERIFY(vokarin.waitForFinished(30000));
        QCOMPARE(vokarin.exitCode(), 4);
        QVERIFY(vokarin.readAllStandardOutput().startsWith("result 4\n"));
    }
};

QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
