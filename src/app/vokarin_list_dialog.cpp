/*
 * Shows the list of tests and edits it in place through a small Qt model. Adding, renaming,
 * deleting and moving go through TestListModel, which changes the TestList and notifies the view
 * in step. The handlers then call select, which sets the current row and refreshes Up and Down.
 * Changes reach the caller's list at once, so Cancel does not undo them; it only makes run return
 * -1.
 */
#include "app/vokarin_list_dialog.h"

#include "editor/edit_task_param_dialog.h"
#include "editor/protocol_edit_dialog.h"
#include "editor/task_import.h"
#include "platform/message_sink.h"
#include "protocol/protocol.h"
#include "protocol/protocol_reader.h"
#include "ui/ui_text.h"

#include <QAbstractListModel>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vokarin {

// The test names of a TestList as rows; each operation tells the view only
// about the rows it touches.
class TestListModel : public QAbstractListModel {
  public:
    // Keeps a reference and caches nothing, so the list must outlive the model, and changes made
    // past the model would leave the view out of date.
    TestListModel(TestList& list, QObject* parent) : QAbstractListModel(parent), list_(list) {}

    // A flat list must report no children for a valid parent, or each row would seem to contain
    // the whole list again.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(list_.count());
    }
    // Names are held in code page 1251 and converted each time they are shown; other roles get an
    // empty value.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        return fromCp1251(list_.entry(static_cast<size_t>(index.row())).name);
    }

    // The new row number is the count before the insertion: with 4 tests it is row 4. It must be
    // announced before the list grows.
    void append(TestEntry entry) {
        const int row = rowCount();
        beginInsertRows({}, row, row);
        list_.append(std::move(entry));
        endInsertRows();
    }
    // Passes no value for the other two fields of the entry. The number of rows stays the same, so
    // dataChanged is what makes the view redraw the name.
    void rename(int row, const std::string& name) {
        list_.set(static_cast<size_t>(row), name, std::nullopt, std::nullopt);
        Q_EMIT dataChanged(index(row), index(row));
    }
    void remove(int row) {
        beginRemoveRows({}, row, row);
        list_.remove(static_cast<size_t>(row));
        endRemoveRows();
    }
    // Moves `row` one place up (step -1) or down (step 1).
    void move(int row, int step) {
        // Both directions become one case: the lower of two neighbours moves above the upper one.
        // Moving row 3 up gives upper = 2, so row 3 lands before row 2; moving row 3 down gives
        // upper = 3, so row 4 lands before row 3. Both rows must exist, which moveSelected checks.
        const int upper = step < 0 ? row - 1 : row;
        // Qt's destination is the row before which the moved row lands.
        beginMoveRows({}, upper + 1, upper + 1, {}, upper);
        // Taken as a copy, because the next line removes the entry from the list.
        TestEntry lower = list_.entry(static_cast<size_t>(upper + 1));
        list_.remove(static_cast<size_t>(upper + 1));
        list_.insert(static_cast<size_t>(upper), std::move(lower));
        endMoveRows();
    }

  private:
    TestList& list_;
};

namespace {

// Indexed by the Button value, so the texts must stay in the order of that enumeration: new, add
// from, change, edit text, delete, up, down, accept, cancel.
const char* buttonText(CVokarinList::Button b) {
    static const char* const kTexts[] = {"Новый",         "Добавить из...", "Изменить",
                                         "Редактировать", "Удалить",        "Вверх",
                                         "Вниз",          "Принять",        "Отменить"};
    return kTexts[b];
}

} // namespace

CVokarinList::CVokarinList(TestList& list, bool editingAllowed, std::string programFolder,
                           QWidget* parent)
    : QDialog(parent), list_(list), editingAllowed_(editingAllowed),
      programFolder_(std::move(programFolder)), model_(new TestListModel(list, this)),
      view_(new QListView(this)) {
    setWindowTitle(uiText("Список тестов"));
    view_->setObjectName(QStringLiteral("tests"));
    view_->setAccessibleName(uiText("Список тестов"));
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setUniformItemSizes(true);

    auto* column = new QVBoxLayout;
    for (int b = 0; b < kButtonCount; ++b) {
        auto* button = new QPushButton(uiText(buttonText(Button(b))), this);
        button->setObjectName(QStringLiteral("button%1").arg(b));
        // With auto-default off, Enter activates Ok, the default button set below, even while
        // another button has the focus.
        button->setAutoDefault(false);
        buttons_[b] = button;
        column->addWidget(button);
        // Links each button to the one before it, starting from the list, so that Tab follows the
        // order on screen. The pairs have to be set from first to last.
        setTabOrder(b == 0 ? static_cast<QWidget*>(view_) : buttons_[b - 1], button);
    }
    column->addStretch();
    buttons_[Ok]->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(column);

    connect(buttons_[New], &QPushButton::clicked, this, &CVokarinList::newTest);
    connect(buttons_[AddFrom], &QPushButton::clicked, this, &CVokarinList::addFrom);
    connect(buttons_[Change], &QPushButton::clicked, this, &CVokarinList::change);
    connect(buttons_[EditText], &QPushButton::clicked, this, &CVokarinList::editText);
    connect(buttons_[Delete], &QPushButton::clicked, this, &CVokarinList::deleteSelected);
    connect(buttons_[Up], &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(buttons_[Down], &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(buttons_[Ok], &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons_[Cancel], &QPushButton::clicked, this, &QDialog::reject);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would miss it.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updateButtons(); });

    // Shortcuts work even while the matching button is disabled, so deleteSelected and
    // moveSelected check their conditions themselves.
    addShortcut(QKeySequence(Qt::Key_Delete), [this] { deleteSelected(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { moveSelected(-1); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { moveSelected(1); });

    for (Button b : {New, Change, Delete})
        buttons_[b]->setEnabled(editingAllowed_);
    // On an empty list position 0 is out of range, so select leaves no current row and disables Up
    // and Down.
    select(0);
    view_->setFocus();
}

CVokarinList::~CVokarinList() = default;

void CVokarinList::addShortcut(const QKeySequence& keys, const std::function<void()>& action) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, action);
}

// The result -1 stands both for Cancel and for OK with no test selected.
int CVokarinList::run() {
    return exec() == QDialog::Accepted ? selected() : -1;
}

int CVokarinList::selected() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CVokarinList::select(int position) {
    if (position < 0 || position >= model_->rowCount())
        view_->setCurrentIndex({});
    else
        view_->setCurrentIndex(model_->index(position));
    // Called here and not left to currentChanged, which is not emitted if the current row stays
    // the same. After a move the current index has already followed its row, yet the row may now
    // be first or last.
    updateButtons();
}

// Up needs a row above and Down a row below. With 3 tests, row 0 enables Down only, row 1 both and
// row 2 Up only; without a selection both are disabled.
void CVokarinList::updateButtons() {
    const int position = selected();
    buttons_[Up]->setEnabled(position > 0);
    buttons_[Down]->setEnabled(position >= 0 && position < model_->rowCount() - 1);
}

// The sheet fills in a blank protocol. Whether a test is added depends on saved(), not on how the
// sheet was closed, so nothing enters the list without a save.
void CVokarinList::newTest() {
    if (!editingAllowed_)
        return;
    Protocol protocol;
    CEditTaskParam sheet(protocol, {}, true, programFolder_, this);
    sheet.exec();
    if (!sheet.saved())
        return;
    model_->append({protocol.name, protocol.protocolFile, protocol.workingFolder});
    select(model_->rowCount() - 1);
}

void CVokarinList::addFrom() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters(uiText(ProtocolFileFilter)));
    dialog.setDefaultSuffix(QStringLiteral("PRO"));
    dialog.setDirectory(QString::fromStdString(programFolder_));
    dialog.selectFile(QStringLiteral("*.PRO"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    importFile(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}

// The failure cases return before the list is touched, so a test is added only after a successful
// import. Files that could not be copied and skipped links do not undo it: they are reported
// afterwards, one message for each file and one for all the links.
void CVokarinList::importFile(const std::string& path) {
    const ImportResult result = importTest(programFolder_, path);
    switch (result.status) {
    case ImportResult::Status::Unreadable:
        messageSink().show(result.message, MessageButtons::Ok);
        return;
    case ImportResult::Status::CannotMakeFolder:
    case ImportResult::Status::CannotWriteProtocol:
        messageSink().show(uiMessage(CannotOpenFile, result.failedPath), MessageButtons::Ok);
        return;
    case ImportResult::Status::Imported:
        break;
    }
    model_->append(result.entry);
    select(model_->rowCount() - 1);
    for (const std::string& uncopied : result.uncopied)
        messageSink().show(uiMessage(CannotOpenFile, uncopied), MessageButtons::Ok);
    if (!result.skippedLinks.empty())
        messageSink().show(skippedLinksMessage(result.skippedLinks), MessageButtons::Ok);
}

// A protocol that can be read opens in the parameter sheet. Otherwise the error is shown and the
// text editor opens with the line that failed, so that the text can be corrected there. After a
// save only the name in the list is updated.
void CVokarinList::change() {
    const int position = selected();
    if (!editingAllowed_ || position < 0)
        return;
    const TestEntry& entry = list_.entry(static_cast<size_t>(position));
    const std::string path = list_.protocolPath(programFolder_, static_cast<size_t>(position));
    Protocol protocol;
    if (!readProtocol(protocol, entry.name, path, entry.folder)) {
        messageSink().show(protocolErrorMessage(protocol), MessageButtons::Ok);
        openTextEditor(static_cast<size_t>(position), protocol.error.line);
        return;
    }
    CEditTaskParam sheet(protocol, path, false, programFolder_, this);
    sheet.exec();
    if (sheet.saved())
        model_->rename(position, protocol.name);
    select(position);
}

// There is no error to point at here, so -1 is passed in place of a line.
void CVokarinList::editText() {
    const int position = selected();
    if (position >= 0)
        openTextEditor(static_cast<size_t>(position), -1);
}

// The position must be valid; change and editText both check it first.
void CVokarinList::openTextEditor(size_t position, int errorLine) {
    const TestEntry& entry = list_.entry(position);
    CProtocolEdit editor(entry.name, list_.protocolPath(programFolder_, position), entry.folder,
                         errorLine, this);
    editor.exec();
    select(static_cast<int>(position));
}

void CVokarinList::deleteSelected() {
    const int position = selected();
    if (!editingAllowed_ || position < 0)
        return;
    model_->remove(position);
    // The test that slid into the gap becomes current, or the one above it if the last was
    // deleted. Deleting row 2 of 3 gives min(2, 1) = 1; deleting the only test gives -1, which
    // select turns into no selection.
    select(std::min(position, model_->rowCount() - 1));
}

void CVokarinList::moveSelected(int step) {
    const int position = selected();
    const int target = position + step;
    // The position is tested as well as the target: without a selection it is -1, and a step of 1
    // would give the valid-looking target 0.
    if (position < 0 || target < 0 || target >= model_->rowCount())
        return;
    model_->move(position, step);
    select(target);
}

} // namespace vokarin
