// CVokarinList: the installed tests, to create, import, edit, delete and
// reorder. It changes the TestList it is given in place; the caller reads the
// list before and writes it back after.
#pragma once

#include "protocol/task_list.h"

#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QKeySequence;
class QListView;
class QPushButton;

namespace vokarin {

class TestListModel;

class CVokarinList : public QDialog {
    Q_OBJECT
  public:
    // The buttons in the order they stand (and the Tab order after the list).
    enum Button { New, AddFrom, Change, EditText, Delete, Up, Down, Ok, Cancel, kButtonCount };

    // `programFolder` ends in "/"; without `editingAllowed` "Новый",
    // "Изменить" and "Удалить" stay disabled.
    CVokarinList(TestList& list, bool editingAllowed, std::string programFolder,
                 QWidget* parent = nullptr);
    ~CVokarinList() override;

    // Shows the dialog modally: the selected position on OK, -1 on Cancel.
    int run();

    QListView* listView() const { return view_; }
    QPushButton* button(Button b) const { return buttons_[b]; }
    // The selected position, -1 for none.
    int selected() const;
    void select(int position);

    // "Новый": the editor on a new test; a saved test is appended.
    void newTest();
    // "Добавить из...": the file dialog, then importFile.
    void addFrom();
    // The import of one chosen protocol file (a path on disk).
    void importFile(const std::string& path);
    // "Изменить": the editor on the selected test, or, when its protocol does
    // not read, the reader's message and the text editor at the error line.
    void change();
    // "Редактировать": the text editor on the selected test's protocol.
    void editText();
    // "Удалить": the entry goes from the list (its folder stays on disk).
    void deleteSelected();
    // "Вверх" / "Вниз".
    void moveSelected(int step);

  private:
    void updateButtons();
    void addShortcut(const QKeySequence& keys, const std::function<void()>& action);
    void openTextEditor(size_t position, int errorLine);

    TestList& list_;
    bool editingAllowed_;
    std::string programFolder_;
    TestListModel* model_;
    QListView* view_;
    std::array<QPushButton*, kButtonCount> buttons_{};
};

} // namespace vokarin
