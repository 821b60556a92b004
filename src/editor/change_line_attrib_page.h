// "Изменить атрибуты", the attributes page of the text stimuli editor: the
// items of the working copy in a list table, the preview of the current one,
// and "Изменить шрифт" and "Изменить расположение" for every selected row.
#pragma once

#include "authoring/text_stimuli_copy.h"

#include <QWidget>
#include <functional>

class QPushButton;

namespace vokarin {

class CListTable;
class ListTableModel;
class TextPreviewWidget;

class CChangeLineAttrib : public QWidget {
    Q_OBJECT
  public:
    // The font dialog and the placement dialog, replaceable for tests: each
    // edits its values in place and returns true on OK.
    using ChooseFont = std::function<bool(TextFont& font, uint32_t& colour)>;
    using ChoosePlacement = std::function<bool(TextPlacement& placement)>;

    CChangeLineAttrib(TextStimuliCopy& copy, const Protocol& protocol, QWidget* parent = nullptr);

    void setChooseFont(ChooseFont choose) { chooseFont_ = std::move(choose); }
    void setChoosePlacement(ChoosePlacement choose) { choosePlacement_ = std::move(choose); }
    CListTable* table() const { return table_; }
    TextPreviewWidget* preview() const { return preview_; }

    // Every activation rebuilds the rows; nothing is current, the preview white.
    void activate();
    void changeFont();
    void changePlacement();

  Q_SIGNALS:
    void modified();

  private:
    void selectionChanged();
    void showPreview();

    TextStimuliCopy& copy_;
    const Protocol& protocol_;
    ChooseFont chooseFont_;
    ChoosePlacement choosePlacement_;
    CListTable* table_;
    ListTableModel* model_;
    TextPreviewWidget* preview_;
    QPushButton* font_;
    QPushButton* placement_;
    int current_ = -1;
};

} // namespace vokarin
