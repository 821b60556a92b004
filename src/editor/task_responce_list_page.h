// CTaskResponceList "Обработка ответной реакции": the protocol's response
// rules, added, changed and renamed in place one at a time, deleted as a
// selection after a question.
#pragma once

#include "editor/list_edit_page.h"

namespace vokarin {

class CTaskResponceList : public ListEditPage {
    Q_OBJECT
  public:
    explicit CTaskResponceList(CEditTaskParam& sheet);

    void activate() override;
    bool leave() override { return true; }

    QPushButton* addRuleButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }

    void addRule();
    void changeSelected();
    void deleteSelected();

  protected:
    void updateButtons() override;

  private:
    int selectedRule() const;
    void changed(int select);

    QPushButton* add_;
    QPushButton* change_;
    QPushButton* delete_;
};

} // namespace vokarin
