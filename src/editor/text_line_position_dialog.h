// "Параметры расположения текста": the area (left, top, width, height in
// steps of 5 percent) and the two alignments of text stimuli. A value that is
// not one of a list's entries opens as its first entry.
#pragma once

#include "authoring/text_stimuli_copy.h"

#include <QDialog>

class QComboBox;

namespace vokarin {

class CTextLinePosition : public QDialog {
    Q_OBJECT
  public:
    explicit CTextLinePosition(const TextPlacement& placement, QWidget* parent = nullptr);

    TextPlacement placement() const;

  private:
    QComboBox* left_;
    QComboBox* top_;
    QComboBox* width_;
    QComboBox* height_;
    QComboBox* hAlign_;
    QComboBox* vAlign_;
};

} // namespace vokarin
