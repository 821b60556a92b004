// "Изменить текст", the texts page of the text stimuli editor: one row per
// text item of the working copy (the name, "<%s>" for a new one, and its
// eight lines), the check box "Разрешить добавление строк" and the buttons
// that add rows from a .TXT file, replace rows from one and save the rows to
// one.
//
// The first time the page is shown an empty list gets one row at once (the
// automatic first row), whether or not appending is allowed; adding from a
// file to a list holding only that row replaces it.
#pragma once

#include "authoring/text_stimuli_copy.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class QStandardItemModel;

namespace vokarin {

class CListGrid;

class CChangeLineText : public QWidget {
    Q_OBJECT
  public:
    enum class FileChoice { Add, Replace, Save };
    // Asks for a file; an empty text when the operator cancels.
    using ChooseFile = std::function<QString(FileChoice)>;

    CChangeLineText(TextStimuliCopy& copy, bool newTest, QWidget* parent = nullptr);

    void setChooseFile(ChooseFile choose) { chooseFile_ = std::move(choose); }
    CListGrid* grid() const { return grid_; }
    QCheckBox* allowAppend() const { return allowAppend_; }

    // Shown (every time the tab is entered): fills the rows the first time.
    void activate();
    // Left: commits an open edit.
    void leave();
    // After an apply: names without their brackets, lines closed up.
    void showApplied();

    void addFrom();
    void replaceFrom();
    void saveTo();

  Q_SIGNALS:
    void modified();

  private:
    void addRow(int item);
    void setRowLines(int row);
    bool appendRow();
    // Makes row 0 current when there is no current cell (as Right does).
    void startAtFirstRow();
    void lineEdited(int row, int column, const QString& text);
    QString choose(FileChoice choice);

    TextStimuliCopy& copy_;
    bool newTest_;
    bool activated_ = false;
    bool autoFirstRow_ = false;
    ChooseFile chooseFile_;
    QStandardItemModel* rows_;
    CListGrid* grid_;
    QCheckBox* allowAppend_;
};

} // namespace vokarin
