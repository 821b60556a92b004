/*
 * Runs the two-page text stimuli editor over a working copy, so the target protocol changes in
 * apply() and not while the user edits. Both pages share copy_, and pageChanged() lets the text
 * page finish before the attributes page loads. OK is an apply() followed by closing, while Cancel
 * closes without touching the target.
 */
#include "editor/edit_text_lines_dialog.h"

#include "editor/change_line_attrib_page.h"
#include "editor/change_line_text_page.h"
#include "ui/readable_window.h"
#include "ui/ui_text.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vokarin {

// copy_ is complete before the body runs, so the pages can be given references to it. Source and
// target may be the same protocol.
CEditTextLines::CEditTextLines(Protocol& target, const Protocol& source, bool newTest,
                               QWidget* parent)
    : QDialog(parent), target_(target), copy_(source) {
    setWindowTitle(uiText(123));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("tabs");
    showWholeTabs(*tabs_);
    textPage_ = new CChangeLineText(copy_, newTest, tabs_);
    attribPage_ = new CChangeLineAttrib(copy_, target_, tabs_);
    tabs_->addTab(textPage_, uiText("Изменить текст"));
    tabs_->addTab(attribPage_, uiText("Изменить атрибуты"));
    // Connected after both tabs are added, so building the sheet activates no page. The first
    // activation comes from showEvent().
    connect(tabs_, &QTabWidget::currentChanged, this, &CEditTextLines::pageChanged);
    connect(textPage_, &CChangeLineText::modified, this, [this] { setModified(true); });
    connect(attribPage_, &CChangeLineAttrib::modified, this, [this] { setModified(true); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(uiText("Принять"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addButton(uiText("Отменить"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
    apply_ = buttons->addButton(uiText("Применить"), QDialogButtonBox::ApplyRole);
    apply_->setObjectName("apply");
    apply_->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &CEditTextLines::apply);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    resize(900, 500);
}

void CEditTextLines::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    pageChanged(tabs_->currentIndex());
}

// The signal names just the new page, so page_ remembers the one shown before. Going from 0 to 1
// calls leave() on the text page; going from 1 to 0, or showing page 0 again, activates without
// it.
void CEditTextLines::pageChanged(int index) {
    if (page_ == 0 && index != 0)
        textPage_->leave();
    page_ = index;
    if (index == 0)
        textPage_->activate();
    else
        attribPage_->activate();
}

// No flag is kept: the state of the Apply button is the sole record of changes here.
void CEditTextLines::setModified(bool modified) {
    apply_->setEnabled(modified);
}

// The text page is left first, even when the attributes page is showing, so that its pending work
// comes before the copy is written back. Writing back compacts the fonts, so the pages are brought
// up to date afterwards.
void CEditTextLines::apply() {
    textPage_->leave();
    copy_.apply(target_);
    applied_ = true;
    textPage_->showApplied();
    if (page_ == 1)
        attribPage_->activate();
    setModified(false);
}

// Applies even when nothing was modified, so applied() is true after every OK. It also stays true
// when Cancel follows an earlier Apply.
void CEditTextLines::accept() {
    apply();
    QDialog::accept();
}

} // namespace vokarin
