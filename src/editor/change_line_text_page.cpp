#include "editor/change_line_text_page.h"

#include "app/ui_text.h"
#include "editor/text_lines_grid_widget.h"
#include "platform/message_sink.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace vokarin {
namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

CChangeLineText::CChangeLineText(TextStimuliCopy& copy, bool newTest, QWidget* parent)
    : QWidget(parent), copy_(copy), newTest_(newTest) {
    grid_ = new TextLinesGrid(this);
    grid_->setObjectName("grid");
    grid_->setAccessibleName(uiText("Изменить текст"));
    grid_->setColumnCount(1 + kTextLines);
    QStringList headings{uiText(65471)};
    for (int k = 0; k < kTextLines; ++k)
        headings << uiText(65472 + k);
    grid_->setHorizontalHeaderLabels(headings);
    grid_->setColumnWidth(0, grid_->fontMetrics().horizontalAdvance(QStringLiteral("XXXXXXXX")));
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int column = 1; column <= kTextLines; ++column)
        grid_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    grid_->setAppendRow([this] { return appendRow(); });
    connect(grid_, &QTableWidget::cellChanged, this, &CChangeLineText::lineEdited);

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
    if (activated_)
        return;
    activated_ = true;
    allowAppend_->setChecked(newTest_);
    filling_ = true;
    for (int item = 0; item < static_cast<int>(copy_.items().size()); ++item)
        addRow(item);
    filling_ = false;
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 1);
    // An empty list gets its first row at once.
    if (grid_->rowCount() == 0)
        grid_->requestAppend();
    grid_->setFocus();
}

void CChangeLineText::leave() {
    grid_->commitOpenEdit();
}

void CChangeLineText::showNames() {
    filling_ = true;
    for (int row = 0; row < grid_->rowCount(); ++row)
        grid_->item(row, 0)->setText(fromCp1251(copy_.shownName(row)));
    filling_ = false;
}

void CChangeLineText::addRow(int item) {
    const int row = grid_->rowCount();
    const bool wasFilling = filling_;
    filling_ = true;
    grid_->insertRow(row);
    auto* name = new QTableWidgetItem(fromCp1251(copy_.shownName(item)));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid_->setItem(row, 0, name);
    for (int column = 1; column <= kTextLines; ++column)
        grid_->setItem(row, column, new QTableWidgetItem);
    setRowLines(row);
    filling_ = wasFilling;
}

void CChangeLineText::setRowLines(int row) {
    const bool wasFilling = filling_;
    filling_ = true;
    const TextLines lines = copy_.lines(row);
    for (int k = 0; k < kTextLines; ++k)
        grid_->item(row, k + 1)->setText(fromCp1251(lines[static_cast<size_t>(k)]));
    filling_ = wasFilling;
}

bool CChangeLineText::appendRow() {
    const bool wasEmpty = grid_->rowCount() == 0;
    if (!allowAppend_->isChecked() && !wasEmpty)
        return false;
    addRow(copy_.appendItem());
    if (!wasEmpty)
        Q_EMIT modified();
    autoFirstRow_ = grid_->rowCount() == 1;
    return true;
}

void CChangeLineText::lineEdited(int row, int column) {
    if (filling_ || column < 1 || column > kTextLines)
        return;
    copy_.setLine(row, column - 1, toCp1251(grid_->item(row, column)->text()));
    autoFirstRow_ = false;
    Q_EMIT modified();
}

QString CChangeLineText::choose(FileChoice choice) {
    if (chooseFile_)
        return chooseFile_(choice);
    const QString filter =
        nameFilters(uiText("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*||")).join(";;");
    if (choice == FileChoice::Save) {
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
    const std::optional<TextFileContent> content = readTextStimuliFile(path.toStdString());
    if (!content)
        return;
    const bool discard = autoFirstRow_ && grid_->rowCount() == 1;
    if (discard) {
        grid_->setRowCount(0);
        copy_.clearItems();
    }
    autoFirstRow_ = false;
    for (const TextLines& lines : content->rows)
        addRow(copy_.appendItem(lines));
    Q_EMIT modified();
    if (content->error)
        messageSink().showFileError(*content->error);
    // As a Down key in the grid after the discarded row: an empty list gets
    // its first row again, else the first row becomes current.
    if (discard && grid_->rowCount() == 0)
        grid_->requestAppend();
    else if (discard)
        grid_->setCurrentCell(0, 1);
}

void CChangeLineText::replaceFrom() {
    const QString path = choose(FileChoice::Replace);
    if (path.isEmpty())
        return;
    const std::optional<TextFileContent> content = readTextStimuliFile(path.toStdString());
    if (!content)
        return;
    int row = std::max(0, grid_->currentRow());
    for (const TextLines& lines : content->rows) {
        if (row >= grid_->rowCount())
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
    for (int row = 0; row < grid_->rowCount(); ++row)
        rows.push_back(copy_.lines(row));
    try {
        writeTextStimuliFile(path.toStdString(), rows);
    } catch (const FileException& e) {
        messageSink().showFileError(e);
    }
}

} // namespace vokarin
