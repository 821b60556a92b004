// Every text the operator sees follows the chosen language: the menu and its
// dialogs, Qt's own buttons and file dialog (Qt's translation beside ours),
// and the messages the engine builds. In English no Cyrillic letter shows; in
// Russian no Latin word shows except those the built-in texts have in Latin.
#include "app/about_dialog.h"
#include "app/main_menu_dialog.h"
#include "app/message_box_dialog.h"
#include "app/vokarin_app_window.h"
#include "platform/file_exception.h"
#include "platform/string_table.h"
#include "session/language_list.h"
#include "support/ui_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTabBar>
#include <QtTest>

using namespace vokarin;

namespace {

constexpr int32_t kRussian = 0;
constexpr int32_t kEnglish = 1;

// An installation with both languages of the demo's list.
struct Installation {
    Installation() {
        QFile list(dir.filePath("LANGUAGE.CFG"));
        list.open(QIODevice::WriteOnly);
        list.write("\"Russian\" builtin ru\r\n\"English\" vokarin_en.qm en\r\n");
        list.close();
        QFile::copy(QStringLiteral(VOKARIN_BIN_DIR "/vokarin_en.qm"),
                    dir.filePath("vokarin_en.qm"));
    }
    std::string folder() const { return dir.path().toStdString() + "/"; }
    QTemporaryDir dir;
};

// The texts a window shows: its caption, labels, buttons, group titles,
// list entries, tabs and column headers (mnemonic marks removed; file paths
// and names, which are the operator's, left out).
QStringList visibleTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            texts << group->title();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            texts << edit->placeholderText();
        }
    }
    QStringList shown;
    for (QString text : texts) {
        text.remove(QLatin1Char('&'));
        if (!text.trimmed().isEmpty() && !text.startsWith(QLatin1Char('/')))
            shown << text;
    }
    return shown;
}

// Texts of the other language: any Cyrillic letter in English; in Russian
// any Latin word but the names, the texts that the built-in resources write
// in Latin (the language button, video modes, parity and port names), Qt's
// own Russian "OK", and this computer's name (the link settings show it).
QStringList foreignTexts(const QStringList& texts, int32_t language) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]+"));
    static const QStringList builtinLatin = {
        "Vokarin", "Quenlo", "Change", "language", "COM",
        "DTR",     "RTS",    "TCP",    "IP",       "LAN",
        "Port",    "Even",   "Odd",    "None",     "Default",
        "Colors",  "High",   "True",   "Color",    "bit",
        "x",       "dbf",    "txt",    "OK",       QSysInfo::machineHostName()};
    QStringList foreign;
    for (const QString& text : texts) {
        if (language == kEnglish) {
            if (text.contains(cyrillic))
                foreign << text;
            continue;
        }
        for (const QRegularExpressionMatch& word : latinWord.globalMatch(text))
            if (!builtinLatin.contains(word.captured()))
                foreign << text;
    }
    foreign.removeDuplicates();
    return foreign;
}

// The texts of the dialog that clicking `command` opens; it is then closed.
QStringList dialogTexts(CVokarinApp& app, int command) {
    QStringList texts;
    test::whenModal([&](QWidget* modal) {
        texts = visibleTexts(modal);
        qobject_cast<QDialog*>(modal)->reject();
    });
    app.menu().button(command)->click();
    return texts;
}

// The texts of the message box that `text` is shown in with `buttons`.
QStringList messageBoxTexts(const std::string& text, MessageButtons buttons) {
    QStringList texts;
    test::whenModal([&](QWidget* modal) {
        texts = visibleTexts(modal);
        qobject_cast<QDialog*>(modal)->reject();
    });
    MessageBoxSink sink;
    sink.show(text, buttons);
    return texts;
}

} // namespace

class LanguagesTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void eachWindowShowsOnlyTheChosenLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("window");
        for (int language : {kRussian, kEnglish})
            for (const char* window :
                 {"menu", "start dialog", "sync settings", "test-signal port", "about",
                  "database file dialog", "keep-incomplete question", "file error", "run result",
                  "protocol error", "unexpected format", "out of memory", "create question"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    language == kEnglish ? "English" : "Russian", window)))
                    << language << QString::fromLatin1(window);
    }

    void eachWindowShowsOnlyTheChosenLanguage() {
        QFETCH(int, language);
        QFETCH(QString, window);
        test::ScopedSettingsRoot root;
        Installation installation;
        writeLanguageIndex(SettingsStore::fromEnvironment(), language);
        CVokarinApp app(installation.folder(), SettingsStore::fromEnvironment(),
                        ReportEnvironment::fromEnvironment());
        app.startLanguage();
        QCOMPARE(app.translated(), language == kEnglish);
        // Qt has no translation of its own into English, its source language.
        QCOMPARE(app.qtTranslated(), language == kRussian);
        app.menu().show();

        QStringList texts;
        if (window == "menu") {
            texts = visibleTexts(&app.menu());
        } else if (window == "start dialog") {
            texts = dialogTexts(app, CommandStartNewTest);
        } else if (window == "sync settings") {
            texts = dialogTexts(app, CommandSyncSettings);
        } else if (window == "test-signal port") {
            texts = dialogTexts(app, CommandTestSignalPort);
        } else if (window == "about") {
            CAboutDlg about(&app.menu());
            texts = visibleTexts(&about);
        } else if (window == "database file dialog") {
            texts = dialogTexts(app, CommandChooseDatabase);
        } else if (window == "keep-incomplete question") {
            texts = messageBoxTexts(loadString(KeepIncompleteRun), MessageButtons::YesNo);
        } else if (window == "file error") {
            texts = messageBoxTexts(
                fileErrorText(FileException(FileCause::AccessDenied, 13, "/2027/01.dbf")),
                MessageButtons::OkCancel);
        } else if (window == "run result") {
            texts = messageBoxTexts(formatStringId(CannotReadProtocol, " 2"), MessageButtons::Ok);
        } else if (window == "protocol error") {
            texts =
                messageBoxTexts(formatStringId(ProtocolBadParameter, "1", "3"), MessageButtons::Ok);
        } else if (window == "unexpected format") {
            texts = messageBoxTexts(loadString(UnexpectedFileFormatPrompt), MessageButtons::Ok);
        } else if (window == "out of memory") {
            texts = messageBoxTexts(loadString(OutOfMemoryPrompt), MessageButtons::Ok);
        } else if (window == "create question") {
            texts = messageBoxTexts(formatStringId(DatabaseMissingCreate, "/2027/02"),
                                    MessageButtons::YesNo);
        }
        QVERIFY2(texts.size() > 1, qPrintable(texts.join(" | ")));
        const QStringList foreign = foreignTexts(texts, language);
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(" | ")));
    }

    // What the operator answers with: Qt's standard buttons in Russian.
    void aRussianMessageBoxHasRussianButtons() {
        test::ScopedSettingsRoot root;
        Installation installation;
        writeLanguageIndex(SettingsStore::fromEnvironment(), kRussian);
        CVokarinApp app(installation.folder(), SettingsStore::fromEnvironment(),
                        ReportEnvironment::fromEnvironment());
        app.startLanguage();
        const QStringList texts =
            messageBoxTexts(loadString(KeepIncompleteRun), MessageButtons::YesNo);
        QVERIFY2(texts.contains(QString::fromUtf8("Да")), qPrintable(texts.join(" | ")));
        QVERIFY2(texts.contains(QString::fromUtf8("Нет")), qPrintable(texts.join(" | ")));
    }
};

QTEST_MAIN(LanguagesTest)
#include "test_languages.moc"
