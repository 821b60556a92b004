// The record browser over an open run table: the runs that match the search
// condition, newest first, the details and scores of the current run, and
// the commands on them (subject card, delete, search, the report appended to
// the program folder's REPORT.DOC). The table is opened for each read or
// write only (TableHold), so other stations store their runs while the
// browser is shown; when the table changes under it the list is filled
// again, keeping the current run.
#pragma once

#include "database/record_rows.h"
#include "database/report_document.h"
#include "database/report_table.h"
#include "database/run_base.h"

#include <QDialog>
#include <QItemSelection>
#include <array>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace vokarin {

class CListTable;
class ListTableModel;

class CBaseOpen : public QDialog {
    Q_OBJECT
  public:
    static constexpr size_t kRunsNamed = 5;

    // `environment`: what the report takes from the program's environment.
    CBaseOpen(CRunBase& base, std::string programFolder, ReportEnvironment environment,
              QWidget* parent = nullptr);

    // The record whose details and scores are shown, 0 for none.
    int32_t currentRecord() const { return current_; }
    int selectedCount() const { return selectedCount_; }
    const RecordRows& rows() const { return rows_; }
    CListTable* recordsList() const { return list_; }
    QTableView* scoreTable() const { return scores_; }

  protected:
    // Enter closes the browser unless a button has the focus.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void fill();
    // Fills the list again when another station changed the table, unless
    // a dialog of the browser is open over it.
    void refreshIfChanged();
    void countSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void followFocus();
    void showFirstSelected();
    void makeCurrent(int32_t number);
    void showDetails();
    void updateButtons();
    void sortBy(int column);
    // The current record decoded afresh into `record`; false (after the
    // message of a file error) when there is none or it does not read.
    bool decodeCurrent(RunRecord& record);
    void editCard();
    void search();
    // Asks before the runs of `rows` are deleted, naming the subject and the
    // date of each (of the first kRunsNamed).
    QString deleteQuestion(const std::vector<int>& rows);
    void deleteSelected();
    void report();
    // Appends `reports` to REPORT.DOC while a progress dialog with Cancel
    // is shown; Cancel ends the office and leaves REPORT.DOC as it was.
    ReportDocumentResult appendWithProgress(const std::vector<RunReport>& reports,
                                            const QString& subject);

    CRunBase& base_;
    std::string programFolder_;
    ReportEnvironment environment_;
    RecordRows rows_;
    int32_t current_ = 0;
    RunRecord currentRecord_{};
    ReportTable currentScores_;   // the report's score table of currentRecord_
    bool currentStopped_ = false; // the current run was stopped before its end
    int selectedCount_ = 0;
    ListTableModel* records_;
    CListTable* list_;
    ListTableModel* scoreRows_;
    QTableView* scores_;
    QLabel* total_;
    QLabel* selected_;
    std::array<QLineEdit*, 6> details_{};
    QPlainTextEdit* notes_;
    QLabel* stopped_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* find_;
    QPushButton* report_;
};

} // namespace vokarin
