// The search condition of the record browser: nine boxes (test, run dates,
// run times, subject, birth dates, sex), "Стереть" to empty them all.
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
    // limit. As given until then.
    const SearchCondition& condition() const { return condition_; }
    void accept() override;

  private:
    void erase();

    SearchCondition condition_;
    std::array<QLineEdit*, 9> boxes_{};
};

} // namespace vokarin
