// The language dialog: the languages of LANGUAGE.CFG in a drop-down list.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;

namespace vokarin {

// The dialog's caption (UTF-8).
inline constexpr const char* kSelLangCaption = "Vokarin: Select Language / Выбор языка";

class CSelLang : public QDialog {
    Q_OBJECT
  public:
    // `names`: the display names (Windows-1251) when the language list read;
    // nothing keeps the two built-in entries "Russian" and "English".
    explicit CSelLang(const std::vector<std::string>* names, QWidget* parent = nullptr);

    // The chosen position (0-based), -1 when nothing is selected.
    int selectedIndex() const;
    QComboBox* languages() const { return languages_; }

  private:
    QComboBox* languages_;
};

} // namespace vokarin
