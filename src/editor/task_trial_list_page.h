// CTaskTrialList "Список проб": the protocol's trials, added as complex or
// simple trials, changed, renamed in place and deleted.
#pragma once

#include "editor/list_edit_page.h"

namespace vokarin {

class TrialTimelineWidget;

class CTaskTrialList : public ListEditPage {
    Q_OBJECT
  public:
    explicit CTaskTrialList(CEditTaskParam& sheet);

    void activate() override;
    bool leave() override { return true; }

    QPushButton* addComplexButton() const { return addComplex_; }
    QPushButton* addSimpleButton() const { return addSimple_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    TrialTimelineWidget* timeline() const { return timeline_; }

    void addComplex();
    void addSimple();
    void changeSelected();
    void deleteSelected();

  protected:
    void updateButtons() override;

  private:
    void changed();

    QPushButton* addComplex_;
    QPushButton* addSimple_;
    QPushButton* change_;
    QPushButton* delete_;
    TrialTimelineWidget* timeline_;
    int timelineTrial_ = -2; // the trial the timeline shows
};

} // namespace vokarin
