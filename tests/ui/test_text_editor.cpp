/*
 * Drives the text-line sheet the way an operator would, with key presses, page actions and
 * injected choosers, and checks both what the grids show and what reaches the protocol. Each test
 * builds a small Protocol, opens a CEditTextLines on it, works on the text page or the attribute
 * page, then calls accept, apply or reject. The sheet edits a copy, so the protocol is expected to
 * change at accept or apply and not before. File, font and placement dialogs are replaced by
 * callbacks, which must be set before the action that asks for them. The last tests open the
 * placement and font dialogs directly, without the sheet.
 */
#include "editor/change_line_attrib_page.h"
#include "editor/change_line_text_page.h"
#include "editor/edit_text_lines_dialog.h"
#include "editor/list_grid_widget.h"
#include "editor/text_font_dialog.h"
#include "editor/text_line_position_dialog.h"
#include "editor/text_preview_widget.h"
#include "platform/cp1251.h"
#include "protocol/protocol_edit.h"
#include "support/recording_sink.h"
#include "support/ui_support.h"
#include "ui/list_table_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using namespace vokarin;

namespace {

// Items are named Text1 to TextN and their first line reads "line of N", so a test can tell from a
// cell which item it came from. The one font is added first because the items refer to fonts by
// index into p.fonts.
Protocol withItems(int count) {
    Protocol p;
    p.fonts.push_back(defaultTextFont());
    for (int i = 1; i <= count; ++i) {
        TextItem item = defaultTextItem("Text" + std::to_string(i));
        std::strcpy(item.lines[0], ("line of " + std::to_string(i)).c_str());
        p.textItems.push_back(item);
    }
    return p;
}

// Counts the rows of the grid's model, which can differ from p.textItems until the sheet is
// applied.
int rows(const CListGrid* grid) {
    return grid->model()->rowCount();
}

// Column 0 is the item's name and column c from 1 on is lines[c - 1], so cell(grid, 1, 1) shows
// lines[0] of the second item.
QString cell(const CListGrid* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

// Names in angle brackets belong to rows that the sheet added and has not applied yet, so
// comparing this list checks the row count, the order and the applied state at once.
QStringList names(const CListGrid* grid) {
    QStringList out;
    for (int row = 0; row < rows(grid); ++row)
        out << cell(grid, row, 0);
    return out;
}

// Moves the current cell with the keys, as the operator does.
void moveTo(CListGrid* grid, int row, int column) {
    grid->setFocus();
    // Each loop ends only when the grid really moves, so the target cell must exist. A row past
    // the end would keep the loop pressing Down for ever where appending is off, and would add
    // rows where it is on.
    while (grid->currentRow() < row)
        QTest::keyClick(grid, Qt::Key_Down);
    while (grid->currentRow() > row)
        QTest::keyClick(grid, Qt::Key_Up);
    while (grid->currentColumn() < column)
        QTest::keyClick(grid, Qt::Key_Right);
    while (grid->currentColumn() > column)
        QTest::keyClick(grid, Qt::Key_Left);
}

// Types `text` into a cell and commits it by moving up.
void typeInto(CListGrid* grid, int row, int column, const QString& text) {
    moveTo(grid, row, column);
    // The first character goes to the grid, which opens the cell editor; cellEditor() has nothing
    // to type into before that. The text therefore needs at least one character.
    QTest::keyClicks(grid, text.left(1));
    QTest::keyClicks(grid->cellEditor(), text.mid(1));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Up);
}

// Returns the full path. The bytes are flushed when the QFile closes at the end of this function,
// so the caller can hand the path on at once.
QString writeText(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// The last row is looked up before the key press, so the Down is made from the row that was last
// at that time, whether or not it then appends another.
void pressDownOnLastRow(CListGrid* grid) {
    moveTo(grid, rows(grid) - 1, 1);
    QTest::keyClick(grid, Qt::Key_Down);
}

} // namespace

// Qt Test runs each private slot as a test of its own on this one object. The slots share only
// dir_, so they use different file names to stay independent.
class TextEditorTest : public QObject {
    Q_OBJECT
  private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir dir_;

  private Q_SLOTS:
    void anEmptyListGetsItsFirstRowAtOnce() {
        // The flag decides how the "allow append" box starts; the automatic first row must appear
        // either way.
        for (bool newTest : {false, true}) {
            Protocol p;
            CEditTextLines sheet(p, p, newTest);
            sheet.show();
            CListGrid* grid = sheet.textPage()->grid();
            QCOMPARE(names(grid), QStringList{"<Text1>"});
            QCOMPARE(sheet.textPage()->allowAppend()->isChecked(), newTest);
            // The row exists only in the sheet so far. Writing it to the protocol here would leave
            // an item behind after Cancel.
            QVERIFY(p.textItems.empty());
            // Typing into it, then OK: the protocol has the item and the default font.
            sheet.accept();
            // No key was pressed, so the automatic row alone is enough to give one item, and the
            // font it needs comes with it.
            QCOMPARE(p.textItems.size(), size_t(1));
            QCOMPARE(p.fonts.size(), size_t(1));
        }
    }

    void downOnTheLastRowAppendsOnlyWhenAllowed() {
        Protocol p = withItems(2);
        CEditTextLines sheet(p, p, false);
        sheet.show();
        CListGrid* grid = sheet.textPage()->grid();
        QCOMPARE(names(grid), (QStringList{"Text1", "Text2"}));
        pressDownOnLastRow(grid);
        // Appending starts switched off because the sheet was opened with false, so Down on the
        // last row has no effect.
        QCOMPARE(rows(grid), 2);
        sheet.textPage()->allowAppend()->setChecked(true);
        pressDownOnLastRow(grid);
        // The new name continues the numbering, 2 rows giving <Text3>, and the cursor follows to
        // the new row at index 2.
        QCOMPARE(names(grid), (QStringList{"Text1", "Text2", "<Text3>"}));
        QCOMPARE(grid->currentRow(), 2);
    }

    void editsGoIntoTheCopyAndApplyDropsTheBrackets() {
        Protocol p = withItems(1);
        CEditTextLines sheet(p, p, true);
        sheet.show();
        CListGrid* grid = sheet.textPage()->grid();
        pressDownOnLastRow(grid);
        // Row 1 is the row just appended and column 3 is lines[2], so lines[0] and lines[1] stay
        // empty in front of it. The 70 characters are more than a line keeps, which tests the cut
        // as well.
        typeInto(grid, 1, 3, QString(70, 'w'));
        QVERIFY(p.textItems.size() == 1);
        // Apply writes the copy to the protocol and refreshes the grid while the sheet stays open,
        // so the effects can be read in both places.
        sheet.apply();
        QCOMPARE(names(grid), (QStringList{"Text1", "Text2"}));
        QCOMPARE(p.textItems.size(), size_t(2));
        // The grid keeps 59; typed after two empty lines, the text moves up
        // to the first, where the stimulus shows it.
        QCOMPARE(QString(p.textItems[1].lines[0]), QString(59, 'w'));
        QCOMPARE(QString(p.textItems[1].lines[2]), QString());
        QCOMPARE(cell(grid, 1, 1), QString(59, 'w'));
        // Cancel after Apply keeps what was applied and drops the rest.
        typeInto(grid, 0, 1, "changed");
        sheet.reject();
        QCOMPARE(QString(p.textItems[0].lines[0]), QStringLiteral("line of 1"));
    }

    // Enter commits the cell and moves down, editing or not, also on the
    // last row where no row may be added; the sheet stays open.
    void enterCommitsAndMovesOnWithoutClosingTheSheet() {
        Protocol p = withItems(2);
        CEditTextLines sheet(p, p, false);
        sheet.show();
        // Keyboard focus takes effect only in the active window, and this test depends on who
        // receives Enter.
        QVERIFY(QTest::qWaitForWindowActive(&sheet, test::kPatienceMs));
        CListGrid* grid = sheet.textPage()->grid();
        moveTo(grid, 0, 2);
        QTest::keyClicks(grid, "s");
        QTest::keyClicks(grid->cellEditor(), "econd");
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        // A closed editor shows that the cell was committed and not merely left with text in it.
        QVERIFY(!grid->cellEditor());
        QCOMPARE(cell(grid, 0, 2), QStringLiteral("second"));
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 2);
        // No editor is open now and this is the last row, so the cursor has nowhere to go. A
        // QDialog would press its default button on an Enter that its child passes up, so the grid
        // must consume the key.
        QTest::keyClick(grid, Qt::Key_Enter);
        QCOMPARE(grid->currentRow(), 1);
        QTest::keyClicks(grid, "x");
        QTest::keyClick(grid->cellEditor(), Qt::Key_Enter);
        QCOMPARE(cell(grid, 1, 2), QStringLiteral("x"));
        QVERIFY(sheet.isVisible());
        // A QDialog's result is Rejected from the start, so this rules out an accept; the
        // visibility check above rules out a reject.
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
        QCOMPARE(rows(grid), 2);
    }

    void addingAFileReplacesTheAutomaticFirstRow() {
        const QString file =
            writeText(dir_, "three.txt", "\"a\",,,\"b\"\r\n\"c\" \"d\" \";x\"\r\n\"e\"\r\n");
        Protocol p;
        CEditTextLines sheet(p, p, true);
        sheet.show();
        // Stands in for the file dialog. The lambda holds file by reference, so file must outlive
        // the calls to addFrom.
        sheet.textPage()->setChooseFile([&](CChangeLineText::FileChoice) { return file; });
        sheet.textPage()->addFrom();
        CListGrid* grid = sheet.textPage()->grid();
        // Three lines give names from 1 to 3. Had the automatic row been kept, there would be four
        // rows.
        QCOMPARE(names(grid), (QStringList{"<Text1>", "<Text2>", "<Text3>"}));
        // The run of commas between "a" and "b" counts as one separator, so "b" lands in the
        // second text and not the fourth.
        QCOMPARE(cell(grid, 0, 2), QStringLiteral("b"));
        QCOMPARE(cell(grid, 1, 2), QStringLiteral("d"));
        // The quoted ";x" after "d" is not taken over, which leaves the third text empty.
        QCOMPARE(cell(grid, 1, 3), QString());
        // A second file adds behind them.
        sheet.textPage()->addFrom();
        // There is no automatic row left to replace, so 3 + 3 gives 6.
        QCOMPARE(rows(grid), 6);
        // A file that does not open changes nothing.
        sheet.textPage()->setChooseFile(
            [&](CChangeLineText::FileChoice) { return dir_.filePath("missing.txt"); });
        sheet.textPage()->addFrom();
        QCOMPARE(rows(grid), 6);
    }

    // A .PTL holds 32767 texts: the lines beyond are left out, and said so.
    void addingStopsAtThePtlsLimit() {
        const QString file =
            writeText(dir_, "five.txt", "\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"5\"\r\n");
        Protocol p = withItems(32765);
        CEditTextLines sheet(p, p, false);
        sheet.show();
        // Created before addFrom so that it is in place when the message is raised.
        test::RecordingMessageSink sink;
        sheet.textPage()->setChooseFile([&](CChangeLineText::FileChoice) { return file; });
        sheet.textPage()->addFrom();
        CListGrid* grid = sheet.textPage()->grid();
        // 32765 + 5 would be 32770, so the first two lines fit and three are left out.
        QCOMPARE(rows(grid), 32767);
        QCOMPARE(cell(grid, 32766, 1), QStringLiteral("2"));
        QCOMPARE(sink.messages.size(), size_t(1));
        // Messages arrive as CP1251 bytes and are converted before the comparison. The 2 equals
        // the number of lines that fitted, not the three left out.
        QVERIFY(QString::fromStdString(cp1251ToUtf8(sink.messages[0])).contains("2 строк"));
        // With the list already full not one line fits, and the operator must still be told, hence
        // a second message.
        sheet.textPage()->addFrom();
        QCOMPARE(rows(grid), 32767);
        QCOMPARE(sink.messages.size(), size_t(2));
    }

    void replacingStartsAtTheCurrentRowAndStopsAtTheLast() {
        // One line more than there are rows from the current one: x1 goes to row 1, y1 to row 2,
        // and z1 has no row left and is dropped without a new one being added.
        const QString file = writeText(dir_, "two.txt", "\"x1\" \"x2\"\r\n\"y1\"\r\n\"z1\"\r\n");
        Protocol p = withItems(3);
        CEditTextLines sheet(p, p, false);
        sheet.show();
        CListGrid* grid = sheet.textPage()->grid();
        // The current row is the starting point, so row 0 must come through untouched.
        moveTo(grid, 1, 1);
        sheet.textPage()->setChooseFile([&](CChangeLineText::FileChoice) { return file; });
        sheet.textPage()->replaceFrom();
        QCOMPARE(rows(grid), 3);
        QCOMPARE(cell(grid, 0, 1), QStringLiteral("line of 1"));
        QCOMPARE(cell(grid, 1, 1), QStringLiteral("x1"));
        QCOMPARE(cell(grid, 1, 2), QStringLiteral("x2"));
        QCOMPARE(cell(grid, 2, 1), QStringLiteral("y1"));
        sheet.accept();
        QCOMPARE(QString(p.textItems[2].lines[0]), QStringLiteral("y1"));
    }

    void savingWritesEightTextsPerRow() {
        const QString out = dir_.filePath("saved.txt");
        Protocol p = withItems(2);
        std::strcpy(p.textItems[1].lines[1], "second");
        CEditTextLines sheet(p, p, false);
        sheet.show();
        sheet.textPage()->setChooseFile([&](CChangeLineText::FileChoice) { return out; });
        sheet.textPage()->saveTo();
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Empty texts are written as "" so that each keeps its position when the file is read
        // again; names are not written. Rows end in CR LF.
        QCOMPARE(file.readAll(),
                 QByteArray("\"line of 1\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\r\n"
                            "\"line of 2\" \"second\" \"\" \"\" \"\" \"\" \"\" \"\"\r\n"));
        // Saved again over a shared file, it stays shared.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup));
        sheet.textPage()->saveTo();
        // ReadUser and WriteUser describe what the current user may do, not the file's own owner
        // and group bits, so they are masked out before the comparison.
        QCOMPARE(QFile(out).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        // Into a folder that does not exist: the file error is shown.
        test::RecordingMessageSink sink;
        sheet.textPage()->setChooseFile(
            [&](CChangeLineText::FileChoice) { return dir_.filePath("no/such/dir.txt"); });
        sheet.textPage()->saveTo();
        // The failure arrives as a file error and not as a plain message, which is why another
        // list of the sink is checked.
        QCOMPARE(sink.fileErrors.size(), size_t(1));
    }

    void fontAndPlacementGoToEverySelectedRow() {
        Protocol p = withItems(3);
        CEditTextLines sheet(p, p, false);
        sheet.show();
        sheet.tabs()->setCurrentIndex(1);
        CChangeLineAttrib* page = sheet.attribPage();
        CListTable* table = page->table();
        QVERIFY(!page->findChild<QPushButton*>("changeFont")->isEnabled());
        // Select without Clear adds to the selection, which gives rows 0 and 2 with row 1 left out
        // as the control.
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->select(table->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(page->findChild<QPushButton*>("changeFont")->isEnabled());
        TextFont arial = defaultTextFont();
        std::strcpy(arial.faceName, "Arial");
        int asked = 0;
        QString facesSeen;
        // Records the face it is offered and then answers with Arial and red; the colour has red
        // in its lowest byte.
        page->setChooseFont([&](TextFont& font, uint32_t& colour) {
            ++asked;
            facesSeen += QString(font.faceName) + ";";
            font = arial;
            colour = 0x0000FF;
            return true;
        });
        page->changeFont();
        page->changeFont(); // the same font again: reused
        // The chooser is asked once per call, not once per selected row: two calls, two questions.
        // The faces show that the second call starts from the font set by the first.
        QCOMPARE(asked, 2);
        QCOMPARE(facesSeen, QStringLiteral("Times New Roman;Arial;"));
        page->setChoosePlacement([](TextPlacement& placement) {
            placement = TextPlacement{50, 10, 100, 25, 1, 0};
            return true;
        });
        page->changePlacement();
        sheet.accept();
        // Font 0 is used only by item 1 now; both stay, Arial shared by 0 and 2.
        QCOMPARE(p.fonts.size(), size_t(2));
        // Both rows refer to the same entry, so the second change did not add another copy of
        // Arial.
        QCOMPARE(p.textItems[0].font, p.textItems[2].font);
        QCOMPARE(QString(p.fonts[static_cast<size_t>(p.textItems[0].font)].faceName),
                 QStringLiteral("Arial"));
        QCOMPARE(p.textItems[2].colour, 0x0000FFu);
        // The unselected row keeps its colour and its default placement.
        QCOMPARE(p.textItems[1].colour, 0u);
        QVERIFY(placementOf(p.textItems[2]) == (TextPlacement{50, 10, 100, 25, 1, 0}));
        QVERIFY(placementOf(p.textItems[1]) == TextPlacement{});
    }

    void thePreviewShowsTheFocusedSelectedRow() {
        Protocol p = withItems(2);
        p.borderColour = 0; // black border: the page is not white
        CEditTextLines sheet(p, p, false);
        sheet.show();
        sheet.tabs()->setCurrentIndex(1);
        CChangeLineAttrib* page = sheet.attribPage();
        QVERIFY(!page->preview()->page());
        CListTable* table = page->table();
        // The preview needs a row that is both current and selected, so both are set here.
        table->setCurrentIndex(table->model()->index(1, 0));
        table->selectRow(1);
        QVERIFY(page->preview()->page());
        QCOMPARE(page->preview()->page()->width(), 640);
        // Selected without the focus: white again.
        table->selectionModel()->setCurrentIndex(table->model()->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
        // Row 1 is still selected but row 0 is current, so no row meets both conditions.
        QVERIFY(!page->preview()->page());
    }

    void placementListsOpenOnTheValueOrTheirFirstEntry() {
        // In the first case each value is in its list and comes back unchanged. In the second none
        // is, so each falls back to its list's first entry: 7 and 100 become 0, 0 and 3 become 5,
        // 5 and -1 become 0.
        struct Case {
            TextPlacement given, shown;
        } cases[] = {
            {{50, 95, 100, 5, 1, 0}, {50, 95, 100, 5, 1, 0}},
            {{7, 100, 0, 3, 5, -1}, {0, 0, 5, 5, 0, 0}},
        };
        for (const Case& c : cases) {
            CTextLinePosition dialog(c.given);
            QVERIFY(dialog.placement() == c.shown);
        }
        CTextLinePosition dialog(TextPlacement{});
        auto* width = dialog.findChild<QComboBox*>("width");
        // The width list begins at 5 percent, while the top list reaches 95 at its twentieth
        // entry.
        QCOMPARE(width->count(), 20);
        QCOMPARE(width->itemText(0), QStringLiteral("5 процентов от ширины экрана"));
        QCOMPARE(dialog.findChild<QComboBox*>("top")->itemText(19),
                 QStringLiteral("95 процентов от ширины экрана"));
    }

    void theFontDialogGivesBackWhatItWasNotTold() {
        TextFont font = defaultTextFont(); // Times New Roman, -64, maybe not on this system
        // These two fields are set so that a dialog which rebuilt the font from its visible
        // choices would lose them and fail.
        font.charSet = 204;
        font.escapement = 7;
        {
            TextFontDialog dialog(font, 0x00FF00);
            const TextFont back = dialog.font();
            // Compares every byte, including those behind the end of the face name, so an
            // untouched dialog must return the struct whole.
            QCOMPARE(std::memcmp(&back, &font, sizeof font), 0);
            QCOMPARE(dialog.colour(), 0x00FF00u);
        }
        TextFontDialog dialog(font, 0x123456); // a colour not in the list is kept
        QCOMPARE(dialog.colour(), 0x123456u);
        // Starts from the chooser's own font and changes size and slant only, so the family counts
        // as untouched.
        QFont chosen = dialog.chooser()->currentFont();
        chosen.setPointSize(12);
        chosen.setItalic(true);
        dialog.chooser()->setCurrentFont(chosen);
        dialog.colourList()->setCurrentIndex(9); // red
        const TextFont changed = dialog.font();
        // 12 * 96 / 72 = 16, negative like the default's -64.
        QCOMPARE(changed.height, -16); // 12 points at 96 dpi
        QCOMPARE(int(changed.italic), 1);
        // The system may show a substitute for a face it lacks; as the family was not changed, the
        // original name must come back.
        QCOMPARE(QString(changed.faceName), QString(font.faceName));
        QCOMPARE(int(changed.charSet), 204);
        QCOMPARE(changed.escapement, 7);
        QCOMPARE(dialog.colour(), 0x0000FFu);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TextEditorTest)
#include "test_text_editor.moc"
