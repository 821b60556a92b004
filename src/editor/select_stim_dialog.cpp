/*
 * Lists the stimuli whose kind passes the caller's test and translates the picked row back to a
 * protocol index. The constructor fills indexes_ and the list together; accept() relies on that
 * pairing.
 */
#include "editor/select_stim_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/ui_text.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace vokarin {

CSelectStim::CSelectStim(const Protocol& protocol, bool (*offered)(StimulusKind), QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle(uiText("Выбор стимула"));
    list_->setObjectName("stimulusList");
    // If only stimuli 1 and 4 are offered, indexes_ holds {1, 4}, and row 1 means stimulus 4.
    for (size_t i = 0; i < protocol.stimuli.size(); ++i)
        if (offered(protocol.stimuli[i].kind)) {
            indexes_.push_back(static_cast<int>(i));
            list_->addItem(fromCp1251(protocol.stimuli[i].name));
        }
    auto* label = new QLabel(uiText("Стимул:"), this);
    label->setBuddy(list_);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(dialogButtons(this));
    list_->setFocus(Qt::OtherFocusReason);
}

void CSelectStim::accept() {
    // The selection is asked, not the current row. With nothing selected, OK still closes the
    // dialog and chosen_ is -1.
    const QList<QListWidgetItem*> picked = list_->selectedItems();
    const int row = picked.isEmpty() ? -1 : list_->row(picked.first());
    chosen_ = row >= 0 ? indexes_[row] : -1;
    QDialog::accept();
}

} // namespace vokarin
