// A page of the protocol editor's sheet. Each page edits the sheet's protocol
// in place: shown, it reloads its controls from the protocol; left, it writes
// back what its controls still hold and may refuse to be left.
#pragma once

#include <QString>
#include <QWidget>

namespace vokarin {

class CEditTaskParam;
struct Protocol;

class EditTaskPage : public QWidget {
    Q_OBJECT
  public:
    EditTaskPage(CEditTaskParam& sheet, QString title);

    const QString& title() const { return title_; }

    // The page is being shown: reload the controls from the protocol.
    virtual void activate() = 0;
    // The page is being left (another tab, OK, Apply): write back what the
    // controls hold. False keeps the page shown and stops what left it.
    virtual bool leave() = 0;
    // The control that takes the focus when the page shows (none: the page).
    virtual QWidget* firstControl() { return nullptr; }

    bool isModified() const { return modified_; }
    // Marks the page changed since the last save; the sheet enables Apply.
    void setModified(bool modified = true);

  Q_SIGNALS:
    void modifiedChanged(bool modified);

  protected:
    CEditTaskParam& sheet() const { return sheet_; }
    Protocol& protocol() const;

  private:
    CEditTaskParam& sheet_;
    QString title_;
    bool modified_ = false;
};

} // namespace vokarin
