/*
 * Keeps a grid of texts and a working copy in step: row r of the grid stands for item r of the
 * copy, so both are added to and cleared together. Typed text goes from the grid's cellChanged
 * signal into the copy, while file imports and applied changes go into the copy first and are then
 * written back to the cells. activate() must run before there are rows to work on. Changes are
 * announced through modified(), except for the row that an empty list receives by itself.
 */
#include "editor/change_line_text_page.h"

#include "editor/list_grid_widget.h"
#include "platform/message_sink.h"
#include "protocol/ptl_file.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace vokarin {
namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Inside a QDialog a push button is auto-default, so without this Enter pressed elsewhere in
    // the dialog could click it.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CChangeLineText::CChangeLineText(TextStimuliCopy& copy, bool newTest, QWidget* parent)
    : QWidget(parent), copy_(copy), newTest_(newTest) {
    // Column 0 is the name and column k + 1 is line k. The heading ids must stay consecutive,
    // because 65472 + k selects the heading of line k.
    QStringList headings{uiText(65471)};
    for (int k = 0; k < kTextLines; ++k)
        headings << uiText(65472 + k);
    rows_ = new QStandardItemModel(0, 1 + kTextLines, this);
    rows_->setHorizontalHeaderLabels(headings);
    grid_ = new CListGrid(this);
    grid_->setObjectName("grid");
    grid_->setAccessibleName(uiText("Изменить текст"));
    grid_->setModel(rows_);
    grid_->setColumnSamples({8});
    for (int column = 1; column <= kTextLines; ++column)
        grid_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    // The arguments are ignored because a new row can only go at the end; the result tells the
    // grid whether a row was added.
    grid_->setAppendRow([this](int, int) { return appendRow(); });
    connect(grid_, &CListGrid::cellChanged, this, &CChangeLineText::lineEdited);

    allowAppend_ = new QCheckBox(uiText("Разрешить добавление строк"), this);
    allowAppend_->setObjectName("allowAppend");
    QPushButton* add = button(uiText("Добавить из..."), "addFrom", this);
    QPushButton* replace = button(uiText("Заменить из..."), "replaceFrom", this);
    QPushButton* save = button(uiText("Сохранить в..."), "saveTo", this);
    connect(add, &QPushButton::clicked, this, &CChangeLineText::addFrom);
    connect(replace, &QPushButton::clicked, this, &CChangeLineText::replaceFrom);
    connect(save, &QPushButton::clicked, this, &CChangeLineText::saveTo);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(allowAppend_);
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(replace);
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
}

void CChangeLineText::activate() {
    // Filling twice would append a second row for every item and break the match between rows and
    // items.
    if (activated_)
        return;
    activated_ = true;
    // Set on the first activation only, so the operator's own choice survives leaving the tab and
    // coming back.
    allowAppend_->setChecked(newTest_);
    for (int item = 0; item < static_cast<int>(copy_.items().size()); ++item)
        addRow(item);
    // An empty list gets its first row at once.
    if (rows_->rowCount() == 0)
        appendRow();
    startAtFirstRow();
    grid_->setFocus();
}

void CChangeLineText::startAtFirstRow() {
    if (grid_->currentRow() >= 0 || rows_->rowCount() == 0)
        return;
    // A made-up Right key lets the grid choose the cell by its own key handling. sendEvent()
    // delivers it before returning, so the event may live on the stack.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(grid_, &right);
}

void CChangeLineText::leave() {
    grid_->commitEdit();
}

void CChangeLineText::showApplied() {
    // The row number is used as the item index, so the copy must still hold an item for every row.
    for (int row = 0; row < rows_->rowCount(); ++row) {
        rows_->item(row, 0)->setText(fromCp1251(copy_.shownName(row)));
        setRowLines(row);
    }
}

// The name is read from `item` but the lines from the new row's own index, so `item` must equal
// the row count before the call. The cells are created empty first because setRowLines() writes
// into existing ones.
void CChangeLineText::addRow(int item) {
    QList<QStandardItem*> cells{new QStandardItem(fromCp1251(copy_.shownName(item)))};
    for (int column = 1; column <= kTextLines; ++column)
        cells << new QStandardItem;
    rows_->appendRow(cells);
    setRowLines(rows_->rowCount() - 1);
}

void CChangeLineText::setRowLines(int row) {
    const TextLines lines = copy_.lines(row);
    for (int k = 0; k < kTextLines; ++k)
        rows_->item(row, k + 1)->setText(fromCp1251(lines[static_cast<size_t>(k)]));
}

bool CChangeLineText::appendRow() {
    const bool wasEmpty = rows_->rowCount() == 0;
    // An empty list may get a row even with the box unticked; otherwise there would be nothing to
    // type into.
    if (!allowAppend_->isChecked() && !wasEmpty)
        return false;
    addRow(copy_.appendItem());
    if (!wasEmpty)
        Q_EMIT modified();
    // True only when this row is the sole one. Appending a second row gives a count of 2 and
    // clears the flag, so a later import keeps both rows.
    autoFirstRow_ = rows_->rowCount() == 1;
    return true;
}

void CChangeLineText::lineEdited(int row, int column, const QString& text) {
    if (column < 1 || column > kTextLines)
        return;
    copy_.setLine(row, column - 1, toCp1251(text));
    // Once the operator has typed something, the row counts as real content and addFrom() must no
    // longer discard it.
    autoFirstRow_ = false;
    Q_EMIT modified();
}

QString CChangeLineText::choose(FileChoice choice) {
    if (chooseFile_)
        return chooseFile_(choice);
    const QString filter =
        nameFilters(uiText("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*||")).join(";;");
    if (choice == FileChoice::Save) {
        // Saving needs a dialog object because the static QFileDialog functions offer no way to
        // set a default suffix. value(0) gives an empty string if no file is selected, which
        // callers treat as a cancel.
        QFileDialog dialog(this, QString(), QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("TXT"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    return QFileDialog::getOpenFileName(this, QString(), QString(), filter);
}

void CChangeLineText::addFrom() {
    const QString path = choose(FileChoice::Add);
    if (path.isEmpty())
        return;
    // The file is read before anything is cleared, so a cancelled choice or a file without a
    // result leaves the list as it was.
    const std::optional<TextFileContent> content = readTextStimuliFile(path.toStdString());
    if (!content)
        return;
    // Decided before autoFirstRow_ is reset below. Rows and items are then cleared together so
    // that their indexes still match.
    const bool discard = autoFirstRow_ && rows_->rowCount() == 1;
    if (discard) {
        rows_->setRowCount(0);
        copy_.clearItems();
    }
    autoFirstRow_ = false;
    // A .PTL holds no more text items: the rest of the file is left out.
    const size_t room = kPtlMaxRecords - std::min(kPtlMaxRecords, copy_.items().size());
    // Taking the smaller value before subtracting keeps the unsigned result from wrapping when the
    // list is already over the limit. With 10 places free and 25 rows in the file, 10 are added
    // and 15 are reported as left out.
    const size_t taken = std::min(room, content->rows.size());
    for (size_t i = 0; i < taken; ++i)
        addRow(copy_.appendItem(content->rows[i]));
    Q_EMIT modified();
    if (taken < content->rows.size())
        messageSink().show(
            toCp1251(uiText("Текстов может быть не больше 32767: добавлены первые %1 строк "
                            "файла, остальные %2 не добавлены.")
                         .arg(taken)
                         .arg(content->rows.size() - taken)),
            MessageButtons::Ok);
    // Content can arrive together with an error; the rows that were read stay in the list and the
    // error is shown afterwards.
    if (content->error)
        messageSink().showFileError(*content->error);
    // As a Down key in the grid after the discarded row: an empty list gets
    // its first row again.
    if (discard && rows_->rowCount() == 0)
        appendRow();
    startAtFirstRow();
}

void CChangeLineText::replaceFrom() {
    const QString path = choose(FileChoice::Replace);
    if (path.isEmpty())
        return;
    const std::optional<TextFileContent> content = readTextStimuliFile(path.toStdString());
    if (!content)
        return;
    // Replacement starts at the current row, or at the top if there is none, and stops at the last
    // row without appending. With row 3 current in a list of 5, a file of 4 rows fills rows 3 and
    // 4 and its last two are ignored.
    int row = std::max(0, grid_->currentRow());
    for (const TextLines& lines : content->rows) {
        if (row >= rows_->rowCount())
            break;
        copy_.setLines(row, lines);
        setRowLines(row);
        ++row;
    }
    autoFirstRow_ = false;
    Q_EMIT modified();
    if (content->error)
        messageSink().showFileError(*content->error);
}

void CChangeLineText::saveTo() {
    const QString path = choose(FileChoice::Save);
    if (path.isEmpty())
        return;
    std::vector<TextLines> rows;
    // The lines come from the copy, not from the cells, so they are saved without another code
    // page conversion.
    for (int row = 0; row < rows_->rowCount(); ++row)
        rows.push_back(copy_.lines(row));
    try {
        writeTextStimuliFile(path.toStdString(), rows);
    } catch (const FileException& e) {
        messageSink().showFileError(e);
    }
}

} // namespace vokarin
