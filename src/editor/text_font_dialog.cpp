/*
 * Converts between the protocol's font record and Qt fonts, and wraps Qt's font chooser with a
 * colour list in one dialog. The constructor turns the record into a QFont, hands it to the
 * chooser and remembers what the chooser reports back. font() later compares the current choice
 * with that remembered font and writes just the differences into the original record. The colour
 * travels separately, as data of the combo box items.
 */
#include "editor/text_font_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

namespace vokarin {
namespace {

// Points are 1/72 inch, so pixels * 72 / 96 gives points and the reverse factor gives pixels.
constexpr double kDpi = 96.0;

// The sixteen colours a font dialog offers, 0x00BBGGRR.
struct NamedColour {
    uint32_t bgr;
    const char* name;
};
const NamedColour kFontColours[] = {
    {0x000000, "Черный"},        {0x000080, "Бордовый"},    {0x008000, "Зеленый"},
    {0x008080, "Оливковый"},     {0x800000, "Темно-синий"}, {0x800080, "Фиолетовый"},
    {0x808000, "Морской волны"}, {0x808080, "Серый"},       {0xC0C0C0, "Серебристый"},
    {0x0000FF, "Красный"},       {0x00FF00, "Лайм"},        {0x00FFFF, "Желтый"},
    {0xFF0000, "Синий"},         {0xFF00FF, "Фуксия"},      {0xFFFF00, "Голубой"},
    {0xFFFFFF, "Белый"},
};

QColor qtColour(uint32_t bgr) {
    // The lowest byte is red: 0x000080 becomes red 128 with no green or blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QIcon swatch(uint32_t bgr) {
    QPixmap pixmap(16, 16);
    pixmap.fill(qtColour(bgr));
    return QIcon(pixmap);
}

} // namespace

QFont qtFontOf(const TextFont& f) {
    // strnlen() stops at the end of the array, so a face name that fills it without a terminating
    // zero is still read within bounds.
    QFont font(fromCp1251(std::string(f.faceName, strnlen(f.faceName, sizeof f.faceName))));
    // The sign of the height is dropped for display: -16 and 16 both give 12 points. A height of 0
    // leaves Qt's default size.
    const int pixels = f.height < 0 ? -f.height : f.height;
    if (pixels > 0)
        font.setPointSizeF(pixels * 72.0 / kDpi);
    if (f.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 1, 1000)));
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strikeOut != 0);
    return font;
}

// Compares with `shown` and not with `original`, because the chooser may display another face or a
// rounded size; comparing with the record would take that for a change by the operator.
TextFont mergeChosenFont(const TextFont& original, const QFont& shown, const QFont& chosen) {
    TextFont out = original;
    if (chosen.family() != shown.family()) {
        const std::string face = toCp1251(chosen.family());
        // The array is cleared first and at most its size less one is copied, so the name ends
        // with a zero and no rest of a longer old name remains.
        std::memset(out.faceName, 0, sizeof out.faceName);
        std::memcpy(out.faceName, face.data(), std::min(face.size(), sizeof out.faceName - 1));
    }
    if (chosen.pointSizeF() != shown.pointSizeF())
        out.height = -static_cast<int32_t>(std::lround(chosen.pointSizeF() * kDpi / 72.0));
    if (chosen.weight() != shown.weight())
        out.weight = chosen.weight();
    if (chosen.italic() != shown.italic())
        out.italic = chosen.italic() ? 1 : 0;
    if (chosen.underline() != shown.underline())
        out.underline = chosen.underline() ? 1 : 0;
    if (chosen.strikeOut() != shown.strikeOut())
        out.strikeOut = chosen.strikeOut() ? 1 : 0;
    return out;
}

TextFontDialog::TextFontDialog(const TextFont& font, uint32_t colour, QWidget* parent)
    : QDialog(parent), original_(font) {
    setWindowTitle(uiText("Шрифт"));
    chooser_ = new QFontDialog(this);
    chooser_->setObjectName("fontChooser");
    chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QFontDialog is a window by default; the Qt::Widget flag makes it an ordinary child that
    // the layout below can place, and NoButtons leaves accepting to this dialog's buttons.
    chooser_->setWindowFlags(Qt::Widget);
    chooser_->setCurrentFont(qtFontOf(font));
    // Read back after setting, since this is the baseline for mergeChosenFont(): what the chooser
    // made of the font, not what was asked for.
    shown_ = chooser_->currentFont();

    colours_ = new QComboBox(this);
    colours_->setObjectName("colour");
    for (const NamedColour& c : kFontColours)
        colours_->addItem(swatch(c.bgr), uiText(c.name), c.bgr);
    // The top byte is ignored in the search, because the listed colours use 24 bits.
    int index = colours_->findData(colour & 0xFFFFFF);
    if (index < 0) {
        // A colour of the record that is not in the list is kept.
        colours_->addItem(swatch(colour), uiText("Другой"), colour);
        index = colours_->count() - 1;
    }
    colours_->setCurrentIndex(index);

    auto* form = new QFormLayout;
    form->addRow(uiText("Цвет:"), colours_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser_);
    layout->addLayout(form);
    layout->addWidget(dialogButtons(this));
}

TextFont TextFontDialog::font() const {
    return mergeChosenFont(original_, shown_, chooser_->currentFont());
}

uint32_t TextFontDialog::colour() const {
    // The value comes from the item's data, so the added "Другой" entry returns the colour it was
    // given.
    return colours_->currentData().toUInt();
}

} // namespace vokarin
