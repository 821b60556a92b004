/*
 * Builds the language dialog from the names given and reports the choice as a position in that
 * list. Its owner has to map the position back to a language in the same order.
 */
#include "app/sel_lang_dialog.h"

#include "ui/readable_window.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace vokarin {

CSelLang::CSelLang(const std::vector<std::string>* names, QWidget* parent)
    : QDialog(parent), languages_(new QComboBox(this)) {
    // Shown before any language is chosen: the caption says in both languages
    // what the dialog is for.
    setWindowTitle(QString::fromUtf8(kSelLangCaption));
    languages_->setObjectName("languages");
    // Only a null pointer brings the built-in entries; a list that was read but is empty leaves
    // the box empty.
    if (names) {
        for (const std::string& name : *names)
            languages_->addItem(fromCp1251(name));
    } else {
        languages_->addItem(QStringLiteral("Russian"));
        languages_->addItem(QStringLiteral("English"));
    }
    // The first language is preselected, so OK without a choice returns 0; an empty box returns
    // -1.
    languages_->setCurrentIndex(languages_->count() > 0 ? 0 : -1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Select Language:"), languages_);
    layout->addRow(buttons);
    fitCaption(*this);
}

int CSelLang::selectedIndex() const {
    return languages_->currentIndex();
}

} // namespace vokarin
