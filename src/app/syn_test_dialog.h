// The choice of the test-signal port: "None" or COM 1 .. COM 32; the
// position chosen is the stored port number (0 none, n = COMn).
#pragma once

#include <QDialog>

class QComboBox;

namespace vokarin {

class SynTest : public QDialog {
    Q_OBJECT
  public:
    explicit SynTest(int portNumber, QWidget* parent = nullptr);

    // The chosen port number (valid after OK).
    int portNumber() const;
    QComboBox* ports() const { return ports_; }

  private:
    QComboBox* ports_;
};

} // namespace vokarin
