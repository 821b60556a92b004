/*
 * Shows the stored runs as a sortable list with the details, notes and scores of one run below it,
 * and lets the user edit a run's card, delete runs, search, and add a report to a document. Two
 * states are kept apart: the number of selected rows, and the current run, held by its record
 * number with 0 for none. Selection and focus signals lead through followFocus to makeCurrent,
 * which decodes the record and redraws the details. Decoding, writing and deleting go through a
 * TableHold, and a new search or a delete ends in fill, which clears both states.
 */
#include "app/base_open_dialog.h"

#include "app/base_sear_dialog.h"
#include "app/pat_card_edit_dialog.h"
#include "database/report_document.h"
#include "database/report_text.h"
#include "platform/message_sink.h"
#include "platform/string_table.h"
#include "session/stopped_run.h"
#include "ui/list_table_widget.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <thread>

namespace vokarin {
namespace {

// The records list's columns: header string and the X characters its width
// is at least.
struct RecordsColumn {
    int header;
    int samples;
};
// The position of an entry is the column number that is cast to RecordColumn for cell texts and
// sorting, so reordering entries without the enum would put a field under another field's heading.
constexpr std::array<RecordsColumn, 6> kRecordsColumns = {{
    {ColumnSubject, 63},
    {ColumnDate, 10},
    {ColumnTime, 8},
    {ColumnTestName, 63},
    {ColumnBirthDate, 10},
    {ColumnSex, 8},
}};

// The wider of the header and `samples` X characters, plus 16 pixels.
int scoreColumnWidth(const QWidget& list, const QString& header, int samples) {
    const QFontMetrics metrics = list.fontMetrics();
    // With a header 70 pixels wide and 8 samples of 8 pixels each, 70 beats 64 and the column
    // becomes 86 pixels.
    return std::max(metrics.horizontalAdvance(header),
                    metrics.horizontalAdvance(QString(samples, QLatin1Char('X')))) +
           16;
}

// Lines of notes the browser shows at once: the 255 characters of the field
// at the details' width.
constexpr int kNotesLines = 8;

// The mark of a run that was stopped before its end (details and report).
constexpr const char* kStoppedText = "Тест был прерван до конца.";

// How often the browser looks whether the table changed under it.
constexpr int kChangeCheckMilliseconds = 1000;

// Shows the wait cursor while it lives.
struct WaitCursor {
    // Qt stacks override cursors, so the constructor and destructor must stay paired; the
    // destructor also restores the cursor on an early return or an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* commandButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

CBaseOpen::CBaseOpen(CRunBase& base, std::string programFolder, ReportEnvironment environment,
                     QWidget* parent)
    : QDialog(parent), base_(base), programFolder_(std::move(programFolder)),
      environment_(std::move(environment)), rows_(base) {
    setWindowTitle(uiText("Список записей"));

    QStringList headers;
    for (const RecordsColumn& column : kRecordsColumns)
        headers << uiText(column.header);
    // The model keeps no texts here: it asks rows_ for the count and the cells through these
    // callbacks. Whoever changes the rows must call records_->refresh() afterwards, or the view
    // goes on with the old count.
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
    std::vector<int> samples;
    for (const RecordsColumn& column : kRecordsColumns)
        samples.push_back(column.samples);
    // The samples are as long as the fields, so only a heading can be wider.
    list_->setColumnSamples(samples, CListTable::ColumnFit::Heading);
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CBaseOpen::sortBy);
    // The selection model belongs to the model set above, so these connections have to come after
    // setModel.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBaseOpen::countSelection);
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CBaseOpen::followFocus);
    connect(list_, &QAbstractItemView::doubleClicked, this, &CBaseOpen::showFirstSelected);

    const QStringList scoreHeaders = uiText(ScoreTableHeaders).split(QLatin1Char('\n'));
    // The table has no rows without a current run and kConditionBlocks rows otherwise. If
    // currentScores_ has 4 rows, its header and 3 conditions, then view rows 0 to 2 show scores
    // and the rows from 3 on are blank.
    scoreRows_ = new ListTableModel(
        scoreHeaders, [this] { return current_ ? kConditionBlocks : 0; },
        [this](int row, int column) {
            // Row 0 of the report's table is its header; rows without a
            // condition stay empty.
            return row + 1 < currentScores_.Rows()
                       ? fromCp1251(currentScores_.Cell(row + 1, column))
                       : QString();
        },
        this);
    scores_ = new QTableView(this);
    scores_->setObjectName("scores");
    scores_->setAccessibleName(uiText("Результаты по условиям"));
    scores_->setModel(scoreRows_);
    scores_->setSelectionBehavior(QAbstractItemView::SelectRows);
    scores_->setSelectionMode(QAbstractItemView::SingleSelection);
    scores_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of walking through its cells.
    scores_->setTabKeyNavigation(false);
    scores_->setShowGrid(false);
    scores_->setWordWrap(false);
    scores_->verticalHeader()->hide();
    scores_->verticalHeader()->setDefaultSectionSize(scores_->fontMetrics().height() + 4);
    // Every column in view: the table is as wide as its columns.
    int scoresWidth = 2 * scores_->frameWidth() +
                      scores_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scores_);
    for (int i = 0; i < scoreHeaders.size(); ++i) {
        scores_->setColumnWidth(i, scoreColumnWidth(*scores_, scoreHeaders[i], i == 0 ? 15 : 8));
        scoresWidth += scores_->columnWidth(i);
    }
    // The sum holds both frame edges, a vertical scroll bar and the columns, so the columns stay
    // in view even when the scroll bar appears.
    scores_->setMinimumWidth(scoresWidth);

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

    // Labels, object names and the texts array in showDetails are matched by index, so the three
    // must keep the same order.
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
    // Frame and document margin count twice, for top and bottom; without them fewer than
    // kNotesLines whole lines would fit.
    notes_->setMinimumHeight(
        notes_->fontMetrics().lineSpacing() * kNotesLines +
        2 * (notes_->frameWidth() + static_cast<int>(notes_->document()->documentMargin())));
    details->addRow(uiText("Заметки:"), notes_);
    stopped_ = new QLabel(uiText(kStoppedText), this);
    stopped_->setObjectName("stoppedMark");
    stopped_->hide();
    details->addRow(stopped_);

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
    // Only the list's row stretches, so extra window height goes to the records.
    grid->setRowStretch(1, 1);
    // Tab reads the details left of the scores first.
    setTabOrder(notes_, scores_);
    // Wider and taller when the score table and the details need it.
    resize(std::max(1000, sizeHint().width()), std::max(640, sizeHint().height()));

    fill();
    auto* changes = new QTimer(this);
    connect(changes, &QTimer::timeout, this, &CBaseOpen::refreshIfChanged);
    changes->start(kChangeCheckMilliseconds);
}

// Enter closes the dialog as accepted unless a button has the focus. Passing the key on from
// elsewhere would let QDialog click its default button, for example while the user is in the list.
void CBaseOpen::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reads the rows anew and drops the selection and the current run, since old row numbers may now
// stand for other records. A caller that wants to keep the current run must save its record number
// first, as refreshIfChanged does.
void CBaseOpen::fill() {
    {
        WaitCursor wait;
        rows_.Fill();
        records_->refresh();
    }
    // The count is summed up from selection signals, so it is set to zero by hand here, whatever
    // signals the refresh sent.
    selectedCount_ = 0;
    current_ = 0;
    total_->setText(QString::number(rows_.Count()));
    showDetails();
}

void CBaseOpen::refreshIfChanged() {
    // While another modal window is open the list is left alone. deleteSelected takes row numbers
    // before its question and uses them after the answer, and editCard writes to current_ after
    // the card closes; a refill in between would change what they refer to.
    const QWidget* modal = QApplication::activeModalWidget();
    if ((modal && modal != this) || !rows_.TableChanged())
        return;
    // fill() sets current_ to 0, so the number is saved first. A run that is no longer listed
    // gives row -1 and nothing is selected.
    const int32_t kept = current_;
    fill();
    // Selecting its row makes the run current again (followFocus).
    if (const int row = kept ? rows_.RowOf(kept) : -1; row >= 0)
        list_->selectRow(row);
}

// Keeps the count up to date from the changes alone, without walking the whole selection. Only
// ranges that begin at column 0 are counted, so a row split into several column ranges counts
// once. Selecting rows 2 to 4 adds 3; deselecting one of them then leaves 2.
void CBaseOpen::countSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    auto rowsIn = [](const QItemSelection& selection) {
        int rows = 0;
        for (const QItemSelectionRange& range : selection)
            if (range.left() == 0)
                rows += range.height();
        return rows;
    };
    selectedCount_ += rowsIn(selected) - rowsIn(deselected);
    // A deselection reported after the count was already reset would take it below zero: 0 minus 3
    // becomes 0 here.
    selectedCount_ = std::max(selectedCount_, 0);
    // Selection and focus changes come as separate signals, and both end in followFocus, so the
    // later one finds both values in place.
    followFocus();
}

void CBaseOpen::followFocus() {
    const int row = list_->focusedRow();
    // The current run is the one in the focused row, provided something is selected. Comparing
    // record numbers avoids decoding the same run again when both signals arrive for one click.
    if (selectedCount_ > 0 && row >= 0 && rows_.Number(row) != current_)
        makeCurrent(rows_.Number(row));
    else
        updateButtons();
}

void CBaseOpen::showFirstSelected() {
    const std::vector<int> selected = list_->selectedRowNumbers();
    // Unlike followFocus, this decodes the run again even if it is already current.
    if (!selected.empty())
        makeCurrent(rows_.Number(selected.front()));
}

// Makes the run with this record number current. If the table can't be held, the details stay as
// they are; if decoding throws, the error is shown and the previous run remains current, because
// the members are assigned only after DecodeRecord.
void CBaseOpen::makeCurrent(int32_t number) {
    try {
        TableHold hold(base_, DbfAccess::ReadShared);
        if (!hold.held())
            return;
        base_.DecodeRecord(number);
        // A copy is kept because base_ has a single working record that later decoding overwrites.
        currentRecord_ = base_.Record();
        current_ = number;
        currentStopped_ = isStoppedRun(programFolder_, currentRecord_);
    } catch (const FileException& e) {
        messageSink().showFileError(e);
    }
    showDetails();
}

// Redraws everything that depends on the current run. currentRecord_ may still hold an earlier run
// after fill(), so each text is tested against current_ and left empty when that is 0.
void CBaseOpen::showDetails() {
    const RunHeader& h = currentRecord_.header;
    const std::array<const char*, 6> texts = {h.testName,    h.date,      h.time,
                                              h.subjectName, h.birthDate, h.sex};
    for (size_t i = 0; i < details_.size(); ++i)
        details_[i]->setText(current_ ? fromCp1251(texts[i]) : QString());
    notes_->setPlainText(
        current_ ? fromCp1251(h.notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                 : QString());
    stopped_->setVisible(current_ && currentStopped_);
    // The score table is computed before the refresh, since the model's callbacks read
    // currentScores_.
    currentScores_ = makeScoreTable(currentRecord_);
    scoreRows_->refresh();
    updateButtons();
}

// Edit and report work on the current run, delete on the selection. After sorting, for instance,
// the selection is empty while the current run stays, so delete is disabled and the other two are
// not.
void CBaseOpen::updateButtons() {
    selected_->setText(QString::number(selectedCount_));
    edit_->setEnabled(current_ != 0);
    delete_->setEnabled(selectedCount_ > 0);
    report_->setEnabled(current_ != 0);
}

void CBaseOpen::sortBy(int column) {
    {
        WaitCursor wait;
        // When Sort reports false, the list and its selection are left untouched.
        if (!rows_.Sort(static_cast<RecordColumn>(column)))
            return;
    }
    records_->refresh();
    // Row numbers now mean other records, so the selection count starts over; current_ is a record
    // number and stays valid.
    selectedCount_ = 0;
    updateButtons();
}

// Reads the current run from the table again instead of using currentRecord_, so that editing and
// reporting start from what is stored now. Gives false, with record unchanged, when there is no
// current run, the table can't be held or decoding throws.
bool CBaseOpen::decodeCurrent(RunRecord& record) {
    if (!current_)
        return false;
    try {
        TableHold hold(base_, DbfAccess::ReadShared);
        if (!hold.held())
            return false;
        base_.DecodeRecord(current_);
        record = base_.Record();
        return true;
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return false;
    }
}

// The table is held for reading while the record is decoded and again for writing after the card
// is accepted, but not while the card is open.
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
    // Copies everything from testName to the end of the header; the fields declared before it keep
    // their decoded values. The order of RunHeader's fields therefore matters: a field added after
    // testName is taken from the card, one added before it is not.
    std::memcpy(record.header.testName, edited.testName,
                sizeof(RunHeader) - offsetof(RunHeader, testName));
    try {
        TableHold hold(base_, DbfAccess::ReadWrite);
        if (hold.held()) {
            base_.Record() = record;
            base_.EncodeRecord(current_);
            currentRecord_ = base_.Record();
        }
    } catch (const FileException& e) {
        messageSink().showFileError(e);
    }
    // Our own change is no reason to fill the list again.
    rows_.Stamp();
    rows_.Forget();
    showDetails();
    // The model isn't refreshed, so order and selection stay as they are; repainting is enough to
    // fetch the edited texts through the cell callback.
    list_->viewport()->update();
}

void CBaseOpen::search() {
    CBaseSear dialog(base_.Condition(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new condition has to be in place before fill() reads the rows; a cancelled dialog leaves
    // the old one in force.
    base_.AcceptCondition(dialog.condition());
    fill();
}

// Words the question for one run, or for several with their number and a list of names. The list
// stops after kRunsNamed runs: with two more than that selected, it shows kRunsNamed lines and
// then a line of dots, while the number still counts all of them.
QString CBaseOpen::deleteQuestion(const std::vector<int>& rows) {
    auto run = [this](int row) {
        return std::pair(fromCp1251(rows_.CellText(row, RecordColumn::Subject)).trimmed(),
                         fromCp1251(rows_.CellText(row, RecordColumn::Date)).trimmed());
    };
    if (rows.size() == 1) {
        const auto [subject, date] = run(rows[0]);
        // Both values go into one arg call, which fills the places in a single pass; with chained
        // calls, a subject containing %2 would have the date put into it.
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
    // DeleteSelected works on the record numbers in base_.Selection(), so entries left from before
    // are cleared and the chosen rows are translated while rows_ still matches the list.
    base_.Selection().clear();
    for (int row : rows)
        base_.Selection().push_back(rows_.Number(row));
    // Refilled also after a failed delete: the runs deleted before the
    // failure are gone from the table and must not stay listed.
    {
        // The hold ends with this block, before fill() reads the table again.
        TableHold hold(base_, DbfAccess::ReadWrite);
        if (hold.held())
            base_.DeleteSelected();
    }
    fill();
}

void CBaseOpen::report() {
    RunRecord record;
    if (!decodeCurrent(record))
        return;
    // The report's texts are in CP1251 like the record's fields, so the translated patterns are
    // converted before they are combined with them.
    const ReportTextPatterns patterns{toCp1251(uiText(ReportSubjectLine)),
                                      toCp1251(uiText(ReportTestLine)),
                                      toCp1251(uiText(kStoppedText))};
    const std::vector<RunReport> reports = {
        makeRunReport(record, patterns, isStoppedRun(programFolder_, record))};
    const ReportDocumentResult result =
        appendWithProgress(reports, fromCp1251(record.header.subjectName));
    const QString shown = result.ok() ? uiText("Отчет добавлен в документ %1.")
                                            .arg(QString::fromStdString(result.documentPath))
                                      : QString::fromStdString(result.message);
    messageSink().show(toCp1251(shown), MessageButtons::Ok);
}

// Runs the document writer on a second thread while a local event loop keeps the window alive, and
// returns only when that thread has ended. The thread uses the locals and the caller's reports by
// reference, which is valid only because of the join before the return.
ReportDocumentResult CBaseOpen::appendWithProgress(const std::vector<RunReport>& reports,
                                                   const QString& subject) {
    // One report gives a range from 0 to 3.
    QProgressDialog progress(uiText("Отчет для %1 добавляется в документ…").arg(subject),
                             uiText("Отменить"), 0, static_cast<int>(reports.size()) + 2, this);
    progress.setObjectName("reportProgress");
    progress.setWindowTitle(uiText("Отчет"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // By default the dialog resets and hides itself when the value reaches the maximum, which
    // could happen while the writer is still at work.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // Set on the interface thread and read on the writer thread, hence atomic. Cancelling only
    // raises this flag; the loop goes on until the writer returns.
    std::atomic<bool> cancelled = false;
    connect(&progress, &QProgressDialog::canceled, this, [&cancelled] { cancelled = true; });

    ReportDocumentOptions options;
    options.environment = environment_;
    options.cancelled = [&cancelled] { return cancelled.load(); };
    options.progress = [&progress](int done, int) {
        // The callback comes from the writer thread, and widgets may be touched only on the
        // interface thread, so the new value is passed there as an event for the progress dialog.
        QMetaObject::invokeMethod(&progress, [&progress, done] { progress.setValue(done); });
    };
    // The office works on a thread of its own, so that the browser stays
    // responsive and Cancel is heard; the thread shows nothing.
    ReportDocumentResult result;
    QEventLoop loop;
    std::thread writer([&] {
        result = appendReportsToDocument(programFolder_, reports, options);
        // Queued, so that quit runs on the thread that owns the loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    progress.setValue(0);
    loop.exec();
    // The join makes the writer's result visible to this thread, so result needs no lock, but it
    // must not be read earlier.
    writer.join();
    return result;
}

} // namespace vokarin
