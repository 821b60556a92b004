/*
 * Tracks whether a page has unsaved changes and reaches the protocol through the sheet.
 */
#include "editor/edit_task_page.h"

#include "editor/edit_task_param_dialog.h"

namespace vokarin {

EditTaskPage::EditTaskPage(CEditTaskParam& sheet, QString title)
    : QWidget(nullptr), sheet_(sheet), title_(std::move(title)) {}

void EditTaskPage::setModified(bool modified) {
    // Repeated calls with the same state emit nothing, so the sheet is told of real changes alone.
    if (modified_ == modified)
        return;
    modified_ = modified;
    Q_EMIT modifiedChanged(modified);
}

Protocol& EditTaskPage::protocol() const {
    return sheet_.protocol();
}

} // namespace vokarin
