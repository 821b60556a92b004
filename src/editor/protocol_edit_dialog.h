// CProtocolEdit: a protocol file edited as plain text and checked by reading
// it back after each save. Opened on a file that did not read, it first shows
// the line of the error.
#pragma once

#include "editor/raw_protocol_text.h"
#include "platform/file_stamp.h"

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace vokarin {

class CProtocolEdit : public QDialog {
    Q_OBJECT
  public:
    // `testName` and `workingFolder` are Windows-1251, as the protocol reader
    // takes them; `errorLine` is 0-based, -1 for none.
    CProtocolEdit(const std::string& testName, std::string protocolPath, std::string workingFolder,
                  int errorLine, QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return text_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    bool isModified() const { return modified_; }
    // True once a save has written the file.
    bool saved() const { return saved_; }

    // Writes the text and reads the file back: true (and the dialog closes)
    // when it reads; else the reader's message, the caret on the error line.
    bool save();
    // Cancel, Escape and the close box: asks first when the text was changed.
    void reject() override;

  Q_SIGNALS:
    // After each write of the file (UTF-8 path).
    void savedTo(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showLine(int line);

    std::string testName_;
    std::string path_;
    std::string workingFolder_;
    int errorLine_;
    bool modified_ = false;
    bool saved_ = false;
    bool firstFocus_ = true;
    RawLines file_;
    FileStamp readStamp_; // the file as read, or as last saved here
    QPlainTextEdit* text_;
    QPushButton* save_;
    QPushButton* cancel_;
};

} // namespace vokarin
