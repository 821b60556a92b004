/*
 * Shows a message as a modal Qt box, optionally echoed on stderr, and maps the button pressed back
 * to a MessageAnswer.
 */
#include "app/message_box_dialog.h"

#include "ui/ui_text.h"

#include <QMessageBox>

namespace vokarin {

MessageAnswer MessageBoxSink::show(const std::string& text, MessageButtons buttons) {
    if (echo_ == Echo::Stderr)
        printMessage(text);
    // The engine built the text in the chosen language; Qt's translation
    // gives the buttons theirs.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vokarin"), fromCp1251(text),
                    QMessageBox::NoButton, parent_);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter then answers No, so Yes has to be chosen on purpose.
        if (buttons == MessageButtons::YesNoDefaultNo)
            box.setDefaultButton(QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    // Ok has no case above and arrives here: a box with an Ok button gives Ok, while a yes/no box
    // gives No for any result other than Yes, so an unclear reply never counts as consent.
    default:
        return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel
                   ? MessageAnswer::Ok
                   : MessageAnswer::No;
    }
}

} // namespace vokarin
