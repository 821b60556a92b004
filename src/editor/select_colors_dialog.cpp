/*
 * Builds one button per palette colour and turns a click into the dialog's result. Each click
 * handler stores its own index before accepting, so selectedColour() is already set when the
 * dialog closes.
 */
#include "editor/select_colors_dialog.h"

#include "editor/colour_swatch_widget.h"
#include "protocol/vocabulary.h"
#include "ui/readable_window.h"
#include "ui/ui_text.h"

#include <QGridLayout>
#include <QPushButton>

namespace vokarin {

constexpr int kGridColumns = 4;
constexpr QSize kColourButtonSize(40, 28);

CSelectColors::CSelectColors(QWidget* parent) : QDialog(parent) {
    setWindowTitle(uiText("Выбор цвета"));
    auto* grid = new QGridLayout(this);
    // buttons_ has 16 places, so kPaletteSize must not exceed that.
    for (int k = 0; k < kPaletteSize; ++k) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("colour%1").arg(k));
        button->setFixedSize(kColourButtonSize);
        button->setIcon(buttonSwatch(k, kColourButtonSize));
        button->setIconSize(kColourButtonSize - QSize(4, 4));
        // Otherwise Enter could press a colour button that merely happens to be the default.
        button->setAutoDefault(false);
        const QColor colour = paletteColour(k);
        button->setAccessibleName(QStringLiteral("%1 (%2)").arg(k).arg(colour.name()));
        button->setToolTip(button->accessibleName());
        // The index is captured by value, because the loop variable is gone when the click comes.
        connect(button, &QPushButton::clicked, this, [this, k] {
            selected_ = k;
            accept();
        });
        // Colour 6 goes to row 1, column 2.
        grid->addWidget(button, k / kGridColumns, k % kGridColumns);
        buttons_[k] = button;
    }
    fitCaption(*this);
}

} // namespace vokarin
