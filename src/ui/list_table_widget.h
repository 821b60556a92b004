// CListTable: the editor's read-mostly list of records. Whole rows are
// selected and drawn in the palette's highlight colours, each column's text is
// inset 4 pixels, and the row with the keyboard focus is framed 1 pixel in
// magenta. The rows are not copied: the model asks its owner for the row count
// and for each text as it is drawn.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

namespace vokarin {

// Reads a page's records through two functions; column `editable` (or none,
// -1) can be edited in place and reports the typed text through `renamed`.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using RowCount = std::function<int()>;
    using CellText = std::function<QString(int row, int column)>;
    using Renamed = std::function<void(int row, const QString& text)>;

    ListTableModel(QStringList headings, RowCount rowCount, CellText text,
                   QObject* parent = nullptr);

    void setEditable(int column, Renamed renamed);
    // Column alignment (Qt::AlignLeft by default).
    void setAlignment(int column, Qt::Alignment alignment);
    // The records changed: every row is read again.
    void refresh();
    // Rows first..last changed in place.
    void rowsChanged(int first, int last);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QStringList headings_;
    std::vector<Qt::Alignment> alignments_;
    RowCount rowCount_;
    CellText text_;
    int editable_ = -1;
    Renamed renamed_;
};

// Draws a cell as the list table does and gives the in-place edit its
// length limit.
class ListTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kTextInset = 4;

    void setEditLimit(int characters) { editLimit_ = characters; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

  private:
    int editLimit_ = 32767;
};

class CListTable : public QTableView {
    Q_OBJECT
  public:
    static inline const QColor kFocusFrame{255, 0, 255};

    // What a column is widened to beyond its samples.
    enum class ColumnFit {
        Contents, // its heading and the text of every row
        Heading,  // its heading only (the samples hold every text)
    };

    explicit CListTable(QWidget* parent = nullptr);

    ListTableDelegate* rowDelegate() const { return delegate_; }
    // Column i at least as wide as `samples[i]` capital X's in the list's
    // font, and as wide as `fit` asks, again whenever the rows change.
    void setColumnSamples(const std::vector<int>& samples, ColumnFit fit = ColumnFit::Contents);
    void setModel(QAbstractItemModel* model) override;
    // The selected rows in ascending order.
    std::vector<int> selectedRowNumbers() const;
    // How many rows are selected (without listing them).
    int selectedRowCount() const;
    // The row with the keyboard focus, -1 for none.
    int focusedRow() const;

  protected:
    // Whether the focused row gets its magenta frame (the grid draws its
    // current cell instead).
    void setFocusFrameShown(bool shown) { focusFrame_ = shown; }
    void paintEvent(QPaintEvent* event) override;
    // Moves go from row to row, as in a list: Home and End to the first and
    // last row, Left and Right scroll; the current cell stays in column 0.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // A plain click on a row of a selection of several selects that row
    // alone, as in a list; a click on the one selected row edits its name.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

  private:
    // Fits every sampled column to its heading and, with Contents, to its
    // rows; widenColumns only widens them for the rows from `first` to
    // `last`, so that rows added one by one cost their own rows only.
    void fitColumns(ColumnFit fit);
    void widenColumns(int first, int last);
    int contentWidth(int row, int column) const;

    ListTableDelegate* delegate_;
    bool focusFrame_ = true;
    std::vector<int> samples_;
    ColumnFit fit_ = ColumnFit::Contents;
    QModelIndex pressedInSelection_; // pressed without modifiers in a selection of several
};

} // namespace vokarin
