// The swatch of a border-palette colour: the colour filled in and framed by a
// one-pixel 3-D border, black at top and left, white at bottom and right.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace vokarin {

// Palette colour `index` (0..15); outside the palette, colour 15.
QColor paletteColour(int index);
QPixmap colourSwatch(int index, QSize size);
// The swatch for a button: its size less 4 pixels each way.
QPixmap buttonSwatch(int index, QSize buttonSize);

} // namespace vokarin
