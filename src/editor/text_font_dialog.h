// The font dialog of the text stimuli editor: face, style, size and effects
// (Qt's font chooser) with the text colour beside them. Accepted unchanged it
// gives back the same record, also for a face the system lacks (shown by its
// nearest face); what the operator changed is written into the record, the
// size as height = -(pixels at 96 dpi), and the fields it does not show are
// kept.
#pragma once

#include "protocol/protocol.h"

#include <QDialog>
#include <QFont>
#include <cstdint>

class QComboBox;
class QFontDialog;

namespace vokarin {

// The record as a Qt font (pixel heights read at 96 dpi).
QFont qtFontOf(const TextFont& font);
// `original` with what differs between `shown` (the font as the chooser
// first showed it) and `chosen` written in.
TextFont mergeChosenFont(const TextFont& original, const QFont& shown, const QFont& chosen);

class TextFontDialog : public QDialog {
    Q_OBJECT
  public:
    TextFontDialog(const TextFont& font, uint32_t colour, QWidget* parent = nullptr);

    TextFont font() const;
    uint32_t colour() const; // 0x00BBGGRR
    QFontDialog* chooser() const { return chooser_; }
    QComboBox* colourList() const { return colours_; }

  private:
    TextFont original_;
    QFont shown_;
    QFontDialog* chooser_;
    QComboBox* colours_;
};

} // namespace vokarin
