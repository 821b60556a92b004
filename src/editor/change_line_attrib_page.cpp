/*
 * Shows the text items in a table beside a preview, and changes the font and colour or the
 * placement of all selected rows at once. The table model holds no texts itself but asks copy_
 * through its callbacks, so activate refreshes it and starts again with nothing selected.
 * Selection and focus signals meet in selectionChanged, which sets the buttons and current_, the
 * row previewed. Each edit is written to copy_ first, then the preview is redrawn and modified()
 * emitted.
 */
#include "editor/change_line_attrib_page.h"

#include "editor/text_font_dialog.h"
#include "editor/text_line_position_dialog.h"
#include "editor/text_preview_widget.h"
#include "protocol/protocol_edit.h"
#include "ui/list_table_widget.h"
#include "ui/ui_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vokarin {

CChangeLineAttrib::CChangeLineAttrib(TextStimuliCopy& copy, const Protocol& protocol,
                                     QWidget* parent)
    : QWidget(parent), copy_(copy), protocol_(protocol) {
    QStringList headings{uiText(65471)};
    for (int k = 0; k < kTextLines; ++k)
        headings << uiText(65472 + k);
    table_ = new CListTable(this);
    table_->setObjectName("table");
    table_->setAccessibleName(uiText("Изменить атрибуты"));
    // Column 0 is the name and column c shows line c - 1, in step with the headings built above.
    model_ = new ListTableModel(
        headings, [this] { return static_cast<int>(copy_.items().size()); },
        [this](int row, int column) {
            if (column == 0)
                return fromCp1251(copy_.shownName(row));
            return fromCp1251(copy_.lines(row)[static_cast<size_t>(column - 1)]);
        },
        this);
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setColumnSamples({8});
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would be to the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CChangeLineAttrib::selectionChanged);
    // Focus can move without the selection changing, and the preview depends on both.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CChangeLineAttrib::selectionChanged);

    preview_ = new TextPreviewWidget(this);
    preview_->setObjectName("preview");
    preview_->setAccessibleName(uiText("Изменить атрибуты"));
    font_ = new QPushButton(uiText("Изменить шрифт"), this);
    font_->setObjectName("changeFont");
    placement_ = new QPushButton(uiText("Изменить расположение"), this);
    placement_->setObjectName("changePlacement");
    for (QPushButton* b : {font_, placement_}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    connect(font_, &QPushButton::clicked, this, &CChangeLineAttrib::changeFont);
    connect(placement_, &QPushButton::clicked, this, &CChangeLineAttrib::changePlacement);

    auto* side = new QVBoxLayout;
    side->addWidget(preview_, 1);
    side->addWidget(font_);
    side->addWidget(placement_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(table_, 3);
    layout->addLayout(side, 2);
}

void CChangeLineAttrib::activate() {
    model_->refresh();
    // The line columns: 5/32 of the width beside the name each, so the list
    // scrolls sideways.
    const int rest = std::max(0, table_->viewport()->width() - table_->columnWidth(0));
    // With a viewport of 900 and a name column of 260, the rest is 640 and each line column gets
    // 100 pixels; 40 is the floor in a narrow window.
    for (int column = 1; column <= kTextLines; ++column)
        table_->setColumnWidth(column, std::max(40, rest * 5 / 32));
    table_->clearSelection();
    table_->selectionModel()->clearCurrentIndex();
    current_ = -1;
    preview_->clear();
    // Clearing a selection that is already empty sends no signal, so the buttons and preview are
    // brought up to date directly.
    selectionChanged();
}

void CChangeLineAttrib::selectionChanged() {
    const std::vector<int> selected = table_->selectedRowNumbers();
    font_->setEnabled(!selected.empty());
    placement_->setEnabled(!selected.empty());
    const int focused = table_->focusedRow();
    // The focused row is previewed only while it is selected. With rows 2 and 5 selected and the
    // focus on 5, current_ is 5; if the focus moves alone to row 7, it becomes -1 and the preview
    // empties.
    const bool focusedSelected =
        focused >= 0 && std::find(selected.begin(), selected.end(), focused) != selected.end();
    current_ = focusedSelected ? focused : -1;
    showPreview();
}

void CChangeLineAttrib::showPreview() {
    if (current_ < 0 || current_ >= static_cast<int>(copy_.items().size())) {
        preview_->clear();
        return;
    }
    preview_->showItem(protocol_, copy_.items()[static_cast<size_t>(current_)], copy_.fonts());
}

void CChangeLineAttrib::changeFont() {
    const std::vector<int> selected = table_->selectedRowNumbers();
    if (selected.empty())
        return;
    const TextItem& first = copy_.items()[static_cast<size_t>(selected.front())];
    // The first selected item supplies the starting values. Its font number may lie outside the
    // font table, in which case the default font is offered.
    TextFont font = first.font >= 0 && first.font < static_cast<int>(copy_.fonts().size())
                        ? copy_.fonts()[static_cast<size_t>(first.font)]
                        : defaultTextFont();
    uint32_t colour = first.colour;
    bool chosen = false;
    // A chooser function, when set, takes the place of the dialog and edits font and colour
    // directly. After a cancelled dialog the values copied back are dropped by the check below.
    if (chooseFont_) {
        chosen = chooseFont_(font, colour);
    } else {
        TextFontDialog dialog(font, colour, this);
        chosen = dialog.exec() == QDialog::Accepted;
        font = dialog.font();
        colour = dialog.colour();
    }
    if (!chosen)
        return;
    // The whole selection gets the chosen font and colour, including items that differed from the
    // first. The selection itself does not change, so no signal redraws the preview and it is done
    // here.
    copy_.setFont(selected, font, colour);
    showPreview();
    Q_EMIT modified();
}

void CChangeLineAttrib::changePlacement() {
    const std::vector<int> selected = table_->selectedRowNumbers();
    if (selected.empty())
        return;
    // Works as changeFont does: the first selected item's placement is the starting point, and the
    // result goes to every selected row.
    TextPlacement placement = placementOf(copy_.items()[static_cast<size_t>(selected.front())]);
    bool chosen = false;
    if (choosePlacement_) {
        chosen = choosePlacement_(placement);
    } else {
        CTextLinePosition dialog(placement, this);
        chosen = dialog.exec() == QDialog::Accepted;
        placement = dialog.placement();
    }
    if (!chosen)
        return;
    copy_.setPlacement(selected, placement);
    showPreview();
    Q_EMIT modified();
}

} // namespace vokarin
