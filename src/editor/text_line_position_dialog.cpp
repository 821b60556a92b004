/*
 * Lets the operator choose the place, size and alignment of a text from six drop-down lists. The
 * constructor turns each value of the placement into a list index, and placement() turns the
 * indexes back into values. The two directions must agree on the first entry and the step of each
 * list, since nothing but the index is kept.
 */
#include "editor/text_line_position_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace vokarin {
namespace {

// With steps of 5 this makes 0 to 95 for the borders and 5 to 100 for the sizes, so a width or
// height of 0 cannot be chosen.
constexpr int kPercentEntries = 20;

// 20 entries from `first` in steps of 5; all four lists speak of the screen
// width, as they always did.
QComboBox* percentList(const char* name, int first, int value, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int i = 0; i < kPercentEntries; ++i)
        box->addItem(uiText("%1 процентов от ширины экрана").arg(first + 5 * i));
    box->setCurrentIndex(placementListIndex(value, first));
    return box;
}

QComboBox* alignmentList(const char* name, std::initializer_list<const char*> texts, int value,
                         QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const char* text : texts)
        box->addItem(uiText(text));
    // A value outside the list falls back to the first entry, so the box has a valid index for
    // placement() to return.
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : 0);
    return box;
}

} // namespace

CTextLinePosition::CTextLinePosition(const TextPlacement& p, QWidget* parent) : QDialog(parent) {
    setWindowTitle(uiText("Параметры расположения текста"));
    left_ = percentList("left", 0, p.left, this);
    top_ = percentList("top", 0, p.top, this);
    width_ = percentList("width", 5, p.width, this);
    height_ = percentList("height", 5, p.height, this);
    // The position of a text is the stored value, here 0 for left, 1 for right and 2 for centre,
    // so reordering the texts would change the meaning of saved placements.
    hAlign_ = alignmentList("hAlign", {"Слева", "Справа", "В центре"}, p.hAlign, this);
    vAlign_ = alignmentList("vAlign", {"Сверху", "Снизу", "В центре"}, p.vAlign, this);
    auto* form = new QFormLayout;
    form->addRow(uiText("Левая граница (%):"), left_);
    form->addRow(uiText("Верхняя граница (%):"), top_);
    form->addRow(uiText("Ширина (%):"), width_);
    form->addRow(uiText("Высота (%):"), height_);
    form->addRow(uiText("Горизонтальное расположение:"), hAlign_);
    form->addRow(uiText("Вертикальное расположение:"), vAlign_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(dialogButtons(this));
}

TextPlacement CTextLinePosition::placement() const {
    // Reverses percentList(): index 3 gives 15 for a border and 5 + 15 = 20 for a size. The values
    // fill the fields of TextPlacement by position, so their order must match its declaration.
    return {5 * left_->currentIndex(),      5 * top_->currentIndex(),
            5 + 5 * width_->currentIndex(), 5 + 5 * height_->currentIndex(),
            hAlign_->currentIndex(),        vAlign_->currentIndex()};
}

} // namespace vokarin
