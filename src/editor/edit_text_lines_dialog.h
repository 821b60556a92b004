// "Изменение параметров текстовых стимулов": the text stimuli editor, a sheet
// of two pages ("Изменить текст", "Изменить атрибуты") over a working copy of
// the protocol's fonts and text items. "Принять" and "Применить" write the
// copy back into the target protocol (fonts compacted); "Отменить" drops what
// was not applied.
#pragma once

#include "authoring/text_stimuli_copy.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace vokarin {

class CChangeLineAttrib;
class CChangeLineText;

class CEditTextLines : public QDialog {
    Q_OBJECT
  public:
    // The stimulus page passes the same protocol as target and source.
    CEditTextLines(Protocol& target, const Protocol& source, bool newTest,
                   QWidget* parent = nullptr);

    CChangeLineText* textPage() const { return textPage_; }
    CChangeLineAttrib* attribPage() const { return attribPage_; }
    QTabWidget* tabs() const { return tabs_; }
    // True once the copy was written back.
    bool applied() const { return applied_; }

    void apply();
    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void pageChanged(int index);
    void setModified(bool modified);

    Protocol& target_;
    TextStimuliCopy copy_;
    bool applied_ = false;
    int page_ = 0;
    QTabWidget* tabs_;
    CChangeLineText* textPage_;
    CChangeLineAttrib* attribPage_;
    QPushButton* apply_;
};

} // namespace vokarin
