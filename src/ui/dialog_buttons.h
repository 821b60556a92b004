// The "Принять" / "Отменить" buttons that close the system's dialogs.
#pragma once

#include "ui/ui_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace vokarin {

// OK (the default button) calls the dialog's accept(), which a dialog may
// override to check its values; Cancel rejects. Without `cancel` only OK.
inline QDialogButtonBox* dialogButtons(QDialog* dialog, bool cancel = true) {
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(uiText("Принять"), QDialogButtonBox::AcceptRole)->setDefault(true);
    if (cancel)
        buttons->addButton(uiText("Отменить"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace vokarin
