/*
 * Draws a palette colour as a small framed pixmap, sized directly or from a button.
 */
#include "editor/colour_swatch_widget.h"

#include "protocol/vocabulary.h"

#include <QPainter>

namespace vokarin {

QColor paletteColour(int index) {
    const PaletteColour& c = kBorderPalette[index >= 0 && index < kPaletteSize ? index : 15];
    return QColor(c.red, c.green, c.blue);
}

QPixmap colourSwatch(int index, QSize size) {
    // At least 2 by 2 pixels, since a tiny button less 4 pixels could give an empty or negative
    // size that cannot be painted on.
    QPixmap swatch(size.expandedTo(QSize(2, 2)));
    swatch.fill(paletteColour(index));
    QPainter painter(&swatch);
    const int right = swatch.width() - 1;
    const int bottom = swatch.height() - 1;
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    // White is drawn last, so the top right and bottom left corners, shared with the black lines,
    // end up white.
    painter.setPen(Qt::white);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    return swatch;
}

QPixmap buttonSwatch(int index, QSize buttonSize) {
    return colourSwatch(index, buttonSize - QSize(4, 4));
}

} // namespace vokarin
