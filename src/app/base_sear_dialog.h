// The search condition of the record browser: nine boxes (test, run dates,
// run times, subject, birth dates, sex), "Стереть" to empty them all. Dates
// and times are taken as people type them and stored in the form the search
// reads; one that is not a date or a time is refused with a message.
#pragma once

#include "database/search_condition.h"

#include <QDialog>
#include <array>

class QLineEdit;

namespace vokarin {

class CBaseSear : public QDialog {
    Q_OBJECT
  public:
    CBaseSear(const SearchCondition& condition, QWidget* parent = nullptr);

    // The condition as accepted: zeroed, then each box's text within its
    // limit (dates as DD/MM/YYYY, times as HH:MM:SS). As given until then.
    const SearchCondition& condition() const { return condition_; }
    void accept() override;

  private:
    void erase();

    SearchCondition condition_;
    std::array<QLineEdit*, 9> boxes_{};
};

} // namespace vokarin
