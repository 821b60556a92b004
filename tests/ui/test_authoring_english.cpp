/*
 * Opens the authoring dialogs with English texts loaded and fails when one of them still shows a
 * Cyrillic letter. shownTexts gathers the strings from a dialog and its child widgets, russian
 * keeps the ones with Cyrillic in them, and the test expects that remainder to be empty.
 */
#include "authoring/single_audio_dialog.h"
#include "authoring/single_disp_dialog.h"
#include "editor/edit_text_lines_dialog.h"
#include "editor/text_font_dialog.h"
#include "editor/text_line_position_dialog.h"
#include "protocol/protocol_edit.h"
#include "support/ui_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

using namespace vokarin;

namespace {

// Every text a dialog shows: title, labels, buttons, list entries, group
// titles, tabs and column headings.
QStringList shownTexts(QWidget& dialog) {
    QStringList texts{dialog.windowTitle()};
    for (QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    // findChildren searches the whole widget tree, and the base class takes in check boxes and
    // radio buttons as well as push buttons.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    for (QComboBox* box : dialog.findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        texts << group->title();
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    for (QTableView* table : dialog.findChildren<QTableView*>())
        for (int c = 0; c < table->model()->columnCount(); ++c)
            texts << table->model()->headerData(c, Qt::Horizontal).toString();
    // Widgets without an accessible name add empty strings, which russian drops.
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        texts << widget->accessibleName();
    return texts;
}

// Keeps a text with at least one character from U+0400 to U+04FF: "Цвет" begins with U+0426 and
// stays, "Text1" is dropped.
QStringList russian(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        for (QChar c : text)
            if (c.unicode() >= 0x400 && c.unicode() < 0x500) {
                out << text;
                // One hit is enough; without the break a text would be listed once for each
                // Cyrillic letter.
                break;
            }
    return out;
}

} // namespace

class AuthoringEnglishTest : public QObject {
    Q_OBJECT
  private:
    // A member, so that it is in place before the first dialog is built and outlasts them all.
    test::ScopedEnglish english_;

  private Q_SLOTS:
    // A failure here makes QtTest skip the dialog test, so a translation that did not load is not
    // reported as untranslated texts.
    void initTestCase() { QVERIFY(english_.loaded()); }

    void everyAuthoringDialogSpeaksEnglish() {
        ToneParams record{};
        CSingleAudio tone(record, "/tmp");
        QCOMPARE(russian(shownTexts(tone)), QStringList());
        const int16_t samples[441] = {};
        CSingleDisp preview(441, samples, samples, "/tmp");
        QCOMPARE(russian(shownTexts(preview)), QStringList());
        Protocol protocol;
        protocol.fonts.push_back(defaultTextFont());
        protocol.textItems.push_back(defaultTextItem("Text1"));
        CEditTextLines texts(protocol, protocol, false);
        texts.show();
        // The second tab is brought up before the texts are gathered, so that what it fills in on
        // being shown is checked too.
        texts.tabs()->setCurrentIndex(1);
        QCOMPARE(russian(shownTexts(texts)), QStringList());
        CTextLinePosition position(TextPlacement{});
        QCOMPARE(russian(shownTexts(position)), QStringList());
        TextFontDialog font(defaultTextFont(), 0);
        QCOMPARE(russian(shownTexts(font)), QStringList());
    }
};

QTEST_MAIN(AuthoringEnglishTest)
#include "test_authoring_english.moc"
