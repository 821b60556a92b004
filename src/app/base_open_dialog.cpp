#include "app/base_open_dialog.h"

#include "app/base_sear_dialog.h"
#include "app/pat_card_edit_dialog.h"
#include "app/ui_text.h"
#include "database/report_document.h"
#include "database/report_text.h"
#include "editor/list_table_widget.h"
#include "platform/message_sink.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vokarin {
namespace {

// The records list's columns: header string and the X characters its width
// is at least.
struct RecordsColumn {
    int header;
    int samples;
};
constexpr std::array<RecordsColumn, 6> kRecordsColumns = {{
    {61739, 63}, // subject
    {61736, 10}, // date
    {61737, 8},  // time
    {61738, 63}, // test name
    {61742, 10}, // birth date
    {61743, 8},  // sex
}};

// The score table's texts: the condition, its counts, the two means, then
// the two deviations (the record keeps each mean beside its deviation).
const char* scoreText(const ConditionBlock& block, int column) {
    switch (column) {
    case 0:
        return block.name;
    case 1:
        return block.targets;
    case 2:
        return block.omissions;
    case 3:
        return block.errors;
    case 4:
        return block.rt1;
    case 5:
        return block.rt2;
    case 6:
        return block.rt1Deviation;
    default:
        return block.rt2Deviation;
    }
}

// The wider of the header and `samples` X characters, plus `extra` pixels.
int columnWidth(const QWidget& list, const QString& header, int samples, int extra) {
    const QFontMetrics metrics = list.fontMetrics();
    return std::max(metrics.horizontalAdvance(header),
                    metrics.horizontalAdvance(QString(samples, QLatin1Char('X')))) +
           extra;
}

// Shows the wait cursor while it lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* commandButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

CBaseOpen::CBaseOpen(CRunBase& base, std::string programFolder, QWidget* parent)
    : QDialog(parent), base_(base), programFolder_(std::move(programFolder)), rows_(base) {
    setWindowTitle(uiText("Список записей"));

    QStringList headers;
    for (const RecordsColumn& column : kRecordsColumns)
        headers << uiText(column.header);
    records_ = new ListTableModel(
        headers, [this] { return rows_.Count(); },
        [this](int row, int column) {
            return fromCp1251(rows_.CellText(row, static_cast<RecordColumn>(column)));
        },
        this);
    list_ = new CListTable(this);
    list_->setObjectName("records");
    list_->setAccessibleName(uiText("Список записей"));
    list_->setModel(records_);
    list_->horizontalHeader()->setSectionsClickable(true);
    for (size_t i = 0; i < kRecordsColumns.size(); ++i)
        list_->setColumnWidth(static_cast<int>(i), columnWidth(*list_, headers[static_cast<int>(i)],
                                                               kRecordsColumns[i].samples, 0));
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CBaseOpen::sortBy);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBaseOpen::countSelection);
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CBaseOpen::followFocus);
    connect(list_, &QAbstractItemView::doubleClicked, this, &CBaseOpen::showFirstSelected);

    const QStringList scoreHeaders = uiText(65264).split(QLatin1Char('\n'));
    scoreRows_ = new ListTableModel(
        scoreHeaders, [this] { return current_ ? kConditionBlocks : 0; },
        [this](int row, int column) {
            return fromCp1251(scoreText(currentRecord_.conditions[row], column));
        },
        this);
    scores_ = new QTableView(this);
    scores_->setObjectName("scores");
    scores_->setAccessibleName(uiText("Результаты по условиям"));
    scores_->setModel(scoreRows_);
    scores_->setSelectionBehavior(QAbstractItemView::SelectRows);
    scores_->setSelectionMode(QAbstractItemView::SingleSelection);
    scores_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    scores_->setTabKeyNavigation(false);
    scores_->setShowGrid(false);
    scores_->setWordWrap(false);
    scores_->verticalHeader()->hide();
    scores_->verticalHeader()->setDefaultSectionSize(scores_->fontMetrics().height() + 4);
    for (int i = 0; i < scoreHeaders.size(); ++i)
        scores_->setColumnWidth(i, columnWidth(*scores_, scoreHeaders[i], i == 0 ? 15 : 8, 16));

    total_ = new QLabel(this);
    total_->setObjectName("total");
    selected_ = new QLabel(this);
    selected_->setObjectName("selected");
    auto* counts = new QHBoxLayout;
    auto* totalLabel = new QLabel(uiText("Всего записей:"), this);
    auto* selectedLabel = new QLabel(uiText("Выбранных:"), this);
    totalLabel->setBuddy(list_);
    selectedLabel->setBuddy(list_);
    counts->addWidget(totalLabel);
    counts->addWidget(total_);
    counts->addSpacing(24);
    counts->addWidget(selectedLabel);
    counts->addWidget(selected_);
    counts->addStretch(1);

    static constexpr std::array<const char*, 6> kDetailLabels = {
        "Тест:", "Дата:", "Время:", "Испытуемый:", "Дата рождения:", "Пол:"};
    static constexpr std::array<const char*, 6> kDetailNames = {"testName", "date",      "time",
                                                                "subject",  "birthDate", "sex"};
    auto* details = new QFormLayout;
    for (size_t i = 0; i < details_.size(); ++i) {
        details_[i] = new QLineEdit(this);
        details_[i]->setReadOnly(true);
        details_[i]->setObjectName(kDetailNames[i]);
        details->addRow(uiText(kDetailLabels[i]), details_[i]);
    }
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName("notes");
    notes_->setReadOnly(true);
    notes_->setTabChangesFocus(true);
    notes_->setMaximumHeight(notes_->fontMetrics().height() * 4);
    details->addRow(uiText("Заметки:"), notes_);

    edit_ = commandButton(uiText("Изменить"), "editButton", this);
    delete_ = commandButton(uiText("Удалить"), "deleteButton", this);
    find_ = commandButton(uiText("Найти.."), "findButton", this);
    report_ = commandButton(uiText("Отчет"), "reportButton", this);
    QPushButton* cancel = commandButton(uiText("Отменить"), "cancelButton", this);
    connect(edit_, &QPushButton::clicked, this, &CBaseOpen::editCard);
    connect(delete_, &QPushButton::clicked, this, &CBaseOpen::deleteSelected);
    connect(find_, &QPushButton::clicked, this, &CBaseOpen::search);
    connect(report_, &QPushButton::clicked, this, &CBaseOpen::report);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {edit_, delete_, find_, report_, cancel})
        buttons->addWidget(button);
    buttons->addStretch(1);

    auto* lower = new QHBoxLayout;
    lower->addLayout(details, 1);
    lower->addWidget(scores_, 1);
    auto* grid = new QGridLayout(this);
    grid->addLayout(counts, 0, 0);
    grid->addWidget(list_, 1, 0);
    grid->addLayout(lower, 2, 0);
    grid->addLayout(buttons, 0, 1, 3, 1);
    grid->setRowStretch(1, 1);
    // Tab reads the details left of the scores first.
    setTabOrder(notes_, scores_);
    resize(1000, 640);

    fill();
}

void CBaseOpen::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CBaseOpen::fill() {
    {
        WaitCursor wait;
        rows_.Fill();
        records_->refresh();
    }
    selectedCount_ = 0;
    current_ = 0;
    total_->setText(QString::number(rows_.Count()));
    showDetails();
}

void CBaseOpen::countSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    auto rowsIn = [](const QItemSelection& selection) {
        int rows = 0;
        for (const QItemSelectionRange& range : selection)
            if (range.left() == 0)
                rows += range.height();
        return rows;
    };
    selectedCount_ += rowsIn(selected) - rowsIn(deselected);
    selectedCount_ = std::max(selectedCount_, 0);
    followFocus();
}

void CBaseOpen::followFocus() {
    const int row = list_->focusedRow();
    if (selectedCount_ > 0 && row >= 0 && rows_.Number(row) != current_)
        makeCurrent(rows_.Number(row));
    else
        updateButtons();
}

void CBaseOpen::showFirstSelected() {
    const std::vector<int> selected = list_->selectedRowNumbers();
    if (!selected.empty())
        makeCurrent(rows_.Number(selected.front()));
}

void CBaseOpen::makeCurrent(int32_t number) {
    try {
        base_.DecodeRecord(number);
        currentRecord_ = base_.Record();
        current_ = number;
    } catch (const FileException& e) {
        messageSink().showFileError(e);
    }
    showDetails();
}

void CBaseOpen::showDetails() {
    const RunHeader& h = currentRecord_.header;
    const std::array<const char*, 6> texts = {h.testName,    h.date,      h.time,
                                              h.subjectName, h.birthDate, h.sex};
    for (size_t i = 0; i < details_.size(); ++i)
        details_[i]->setText(current_ ? fromCp1251(texts[i]) : QString());
    notes_->setPlainText(
        current_ ? fromCp1251(h.notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                 : QString());
    scoreRows_->refresh();
    updateButtons();
}

void CBaseOpen::updateButtons() {
    selected_->setText(QString::number(selectedCount_));
    edit_->setEnabled(current_ != 0);
    delete_->setEnabled(selectedCount_ > 0);
    report_->setEnabled(current_ != 0);
}

void CBaseOpen::sortBy(int column) {
    {
        WaitCursor wait;
        if (!rows_.Sort(static_cast<RecordColumn>(column)))
            return;
    }
    records_->refresh();
    selectedCount_ = 0;
    updateButtons();
}

bool CBaseOpen::decodeCurrent(RunRecord& record) {
    if (!current_)
        return false;
    try {
        base_.DecodeRecord(current_);
        record = base_.Record();
        return true;
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return false;
    }
}

void CBaseOpen::editCard() {
    RunRecord record;
    if (!decodeCurrent(record))
        return;
    CPatCardEdit card(record.header, this);
    if (card.exec() != QDialog::Accepted)
        return;
    // The list decodes headers while the card is open; the record written is
    // the one decoded above with the card's texts.
    const RunHeader edited = card.header();
    std::memcpy(record.header.testName, edited.testName,
                sizeof(RunHeader) - offsetof(RunHeader, testName));
    try {
        base_.Record() = record;
        base_.EncodeRecord(current_);
        currentRecord_ = base_.Record();
    } catch (const FileException& e) {
        messageSink().showFileError(e);
    }
    rows_.Forget();
    showDetails();
    list_->viewport()->update();
}

void CBaseOpen::search() {
    CBaseSear dialog(base_.Condition(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    base_.AcceptCondition(dialog.condition());
    fill();
}

QString CBaseOpen::deleteQuestion(const std::vector<int>& rows) {
    auto run = [this](int row) {
        return std::pair(fromCp1251(rows_.CellText(row, RecordColumn::Subject)).trimmed(),
                         fromCp1251(rows_.CellText(row, RecordColumn::Date)).trimmed());
    };
    if (rows.size() == 1) {
        const auto [subject, date] = run(rows[0]);
        return uiText("Удалить запись испытуемого %1 от %2?").arg(subject, date);
    }
    QStringList runs;
    for (size_t i = 0; i < rows.size() && i < kRunsNamed; ++i) {
        const auto [subject, date] = run(rows[i]);
        runs << uiText("%1 от %2").arg(subject, date);
    }
    if (rows.size() > kRunsNamed)
        runs << QStringLiteral("...");
    return uiText("Удалить выбранные записи (%1)?").arg(rows.size()) + QLatin1Char('\n') +
           runs.join(QLatin1Char('\n'));
}

void CBaseOpen::deleteSelected() {
    const std::vector<int> rows = list_->selectedRowNumbers();
    if (rows.empty() || messageSink().show(toCp1251(deleteQuestion(rows)),
                                           MessageButtons::YesNoDefaultNo) != MessageAnswer::Yes)
        return;
    base_.Selection().clear();
    for (int row : rows)
        base_.Selection().push_back(rows_.Number(row));
    // Refilled also after a failed delete: the runs deleted before the
    // failure are gone from the table and must not stay listed.
    base_.DeleteSelected();
    fill();
}

void CBaseOpen::report() {
    RunRecord record;
    if (!decodeCurrent(record))
        return;
    const ReportTextPatterns patterns{toCp1251(uiText(65379)), toCp1251(uiText(65380))};
    ReportDocumentResult result;
    {
        WaitCursor wait;
        result = appendReportsToDocument(programFolder_, {makeRunReport(record, patterns)});
    }
    const QString shown = result.ok() ? uiText("Отчет добавлен в документ %1.")
                                            .arg(QString::fromStdString(result.documentPath))
                                      : QString::fromStdString(result.message);
    messageSink().show(toCp1251(shown), MessageButtons::Ok);
}

} // namespace vokarin
