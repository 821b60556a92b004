#include "app/language_list.h"
#include "app/main_menu_dialog.h"
#include "app/sel_lang_dialog.h"
#include "app/vokarin_app_window.h"
#include "platform/string_table.h"
#include "support/recording_sink.h"
#include "ui_support.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

using namespace vokarin;

namespace {

struct Installation {
    QTemporaryDir dir;
    std::string folder() const { return dir.path().toStdString() + "/"; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    void withEnglish() const {
        write("LANGUAGE.CFG", "\"Russian\" builtin ru\r\n\"English\" vokarin_en.qm en\r\n");
        QFile::copy(QStringLiteral(VOKARIN_BIN_DIR "/vokarin_en.qm"),
                    dir.filePath("vokarin_en.qm"));
    }
};

QStringList entries(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void firstStartAsksForTheLanguageAndStoresIt() {
        struct Case {
            bool list;
            int choose;
            bool ok;
            QStringList offered;
            int32_t stored;
        } cases[] = {
            {true, 1, true, {"Russian", "English"}, 1},
            {true, 1, false, {"Russian", "English"}, 1},
            {false, -1, false, {"Russian", "English"}, 0},
        };
        for (const Case& c : cases) {
            test::ScopedSettingsRoot root;
            Installation installation;
            if (c.list)
                installation.write("LANGUAGE.CFG",
                                   "\"Russian\" builtin ru\n\"English\" none.qm en\n");
            CVokarinApp app(installation.folder(), SettingsStore::fromEnvironment());
            QStringList offered;
            test::whenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<CSelLang*>(modal);
                QVERIFY(dialog);
                offered = entries(dialog->languages());
                if (c.choose >= 0)
                    dialog->languages()->setCurrentIndex(c.choose);
                c.ok ? dialog->accept() : dialog->reject();
            });
            app.startLanguage();
            QCOMPARE(offered, c.offered);
            QCOMPARE(readLanguageIndex(SettingsStore::fromEnvironment()), c.stored);
            // A translation that does not load keeps the built-in texts.
            QVERIFY(!app.translated());
        }
    }

    void aStoredEnglishIndexLoadsTheTranslation() {
        test::ScopedSettingsRoot root;
        Installation installation;
        installation.withEnglish();
        writeLanguageIndex(SettingsStore::fromEnvironment(), 1);
        CVokarinApp app(installation.folder(), SettingsStore::fromEnvironment());
        app.startLanguage();
        QVERIFY(app.translated());
        QCOMPARE(app.menu().button(CommandStartNewTest)->text(), QStringLiteral("Start new test"));
        QCOMPARE(app.menu().button(CommandExit)->text(), QStringLiteral("Exit"));
    }

    void anIndexOutsideTheListKeepsTheBuiltInTexts() {
        for (int32_t index : {0, 2, 7}) {
            test::ScopedSettingsRoot root;
            Installation installation;
            installation.withEnglish();
            writeLanguageIndex(SettingsStore::fromEnvironment(), index);
            CVokarinApp app(installation.folder(), SettingsStore::fromEnvironment());
            app.startLanguage();
            QVERIFY(!app.translated());
            QCOMPARE(app.menu().button(CommandStartNewTest)->text(),
                     QString::fromUtf8("Начать новый тест"));
        }
    }

    void changeLanguageStoresTheChoiceOnOkOnly() {
        for (bool ok : {true, false}) {
            test::ScopedSettingsRoot root;
            test::RecordingMessageSink sink;
            Installation installation;
            installation.withEnglish();
            writeLanguageIndex(SettingsStore::fromEnvironment(), 0);
            CVokarinApp app(installation.folder(), SettingsStore::fromEnvironment());
            app.startLanguage();
            test::whenModal([ok](QWidget* modal) {
                auto* dialog = qobject_cast<CSelLang*>(modal);
                QVERIFY(dialog);
                dialog->languages()->setCurrentIndex(1);
                ok ? dialog->accept() : dialog->reject();
            });
            app.menu().button(CommandChangeLanguage)->click();
            QCOMPARE(readLanguageIndex(SettingsStore::fromEnvironment()), ok ? 1 : 0);
            if (ok) {
                QCOMPARE(sink.messages.size(), size_t(1));
                QCOMPARE(sink.messages[0], loadString(LanguageChangeNotice));
            } else {
                QVERIFY(sink.messages.empty());
            }
            // The running program keeps its texts.
            QVERIFY(!app.translated());
        }
    }
};

QTEST_MAIN(ApplicationTest)
#include "test_application.moc"
