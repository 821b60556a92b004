// "About Vokarin": the program's name, version and purpose.
#pragma once

#include <QDialog>

namespace vokarin {

inline constexpr const char* kVokarinVersion = "2.2.8 (12.2024)";

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

} // namespace vokarin
