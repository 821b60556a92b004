// CSelectColors "Выбор цвета": the 16 border-palette colours as buttons in a
// 4 x 4 grid, row by row. A click chooses its colour and closes the dialog;
// Escape cancels.
#pragma once

#include <QDialog>

class QPushButton;

namespace vokarin {

class CSelectColors : public QDialog {
    Q_OBJECT
  public:
    explicit CSelectColors(QWidget* parent = nullptr);

    // The chosen palette index (0 until a colour is clicked).
    int selectedColour() const { return selected_; }
    QPushButton* colourButton(int index) const { return buttons_[index]; }

  private:
    int selected_ = 0;
    QPushButton* buttons_[16];
};

} // namespace vokarin
