/*
 * Lays out the about box once, in the constructor: the window icon beside the version and purpose
 * texts, with the dialog's buttons below. The labels and layouts end up owned by the dialog, so
 * nothing is deleted by hand.
 */
#include "app/about_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/ui_text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vokarin {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(uiText("О программе Vokarin"));
    auto* icon = new QLabel(this);
    icon->setPixmap(windowIcon().pixmap(32, 32));
    auto* version = new QLabel(uiText("Vokarin Версия") + " " + kVokarinVersion, this);
    version->setObjectName("version");
    auto* purpose = new QLabel(uiText("Предъявление зрительных, слуховых и электрических "
                                      "стимулов с точной синхронизацией для регистрации "
                                      "вызванных потенциалов ЭЭГ."),
                               this);
    // Without wrapping, the long sentence would stretch the dialog to the width of one line.
    purpose->setWordWrap(true);
    QDialogButtonBox* buttons = dialogButtons(this, false);

    auto* text = new QVBoxLayout;
    text->addWidget(version);
    text->addWidget(purpose);
    auto* row = new QHBoxLayout;
    // Keeps the icon level with the version line however many lines the purpose text wraps to.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace vokarin
