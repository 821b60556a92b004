// Texts that a window cuts off at its present size: labels, buttons, check
// boxes, group titles, tabs (all of them must fit: no scroll arrows), column
// headings and the cells of the rows shown, read-only text boxes whose
// content needs scrolling, and a caption wider than the window. Each entry
// names the widget's class and the text, so a failure says what to widen.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace vokarin::test {

namespace clipped_detail {

inline QString shown(QString text) {
    return text.remove(QLatin1Char('&'));
}

inline int textWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline void checkLabel(QLabel* label, QStringList& out) {
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText)
        return;
    const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                       : textWidth(label->fontMetrics(), shown(text)) >
                                             label->contentsRect().width();
    if (cut)
        out << QStringLiteral("label: ") + text;
}

inline void checkButton(QAbstractButton* button, QStringList& out) {
    if (!button->text().isEmpty() && !qobject_cast<QToolButton*>(button) &&
        button->sizeHint().width() > button->width())
        out << QStringLiteral("button: ") + button->text();
}

inline void checkGroup(QGroupBox* group, QStringList& out) {
    if (!group->title().isEmpty() &&
        group->fontMetrics().horizontalAdvance(shown(group->title())) + 16 > group->width())
        out << QStringLiteral("group: ") + group->title();
}

inline void checkTabs(QTabBar* bar, QStringList& out) {
    bool arrows = false;
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        arrows = arrows || arrow->isVisible();
    for (int i = 0; i < bar->count(); ++i)
        if (arrows || bar->tabRect(i).right() > bar->width() ||
            bar->tabRect(i).width() <
                bar->fontMetrics().horizontalAdvance(shown(bar->tabText(i))) + 8)
            out << QStringLiteral("tab: ") + bar->tabText(i);
}

// Headings and the cells of the rows in view, each within its column (the
// cell's text inset 4 pixels on each side, as the lists draw it).
inline void checkColumns(QAbstractItemView* view, QHeaderView* header, QStringList& out) {
    QAbstractItemModel* model = view->model();
    if (!model || header->isHidden())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int width = header->sectionSize(column);
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        if (header->fontMetrics().horizontalAdvance(heading) + 2 * margin > width)
            out << QStringLiteral("heading: ") + heading;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString cell = model->index(row, column).data().toString();
            if (view->fontMetrics().horizontalAdvance(cell) + 8 > width)
                out << QStringLiteral("cell: ") + cell;
        }
    }
}

inline void checkReadOnlyText(QWidget* widget, QStringList& out) {
    if (auto* line = qobject_cast<QLineEdit*>(widget); line && line->isReadOnly()) {
        if (line->fontMetrics().horizontalAdvance(line->text()) + 8 > line->width())
            out << QStringLiteral("field: ") + line->text();
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget); box && box->isReadOnly()) {
        if (box->verticalScrollBar()->maximum() > 0 || box->horizontalScrollBar()->maximum() > 0)
            out << QStringLiteral("text box: ") + box->toPlainText();
    }
}

} // namespace clipped_detail

// The texts of `window`'s visible widgets that do not fit, as it is now.
inline QStringList clippedTexts(QWidget* window) {
    using namespace clipped_detail;
    QApplication::processEvents();
    QStringList out;
    // The caption: the title bar's font is the application's; room for the
    // frame's buttons.
    if (!window->windowTitle().isEmpty() &&
        window->fontMetrics().horizontalAdvance(window->windowTitle()) + 120 > window->width())
        out << QStringLiteral("caption: ") + window->windowTitle();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, out);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button, out);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            checkGroup(group, out);
        else if (auto* bar = qobject_cast<QTabBar*>(w))
            checkTabs(bar, out);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (auto* table = qobject_cast<QTableView*>(view))
                checkColumns(view, table->horizontalHeader(), out);
        } else
            checkReadOnlyText(w, out);
    }
    out.removeDuplicates();
    return out;
}

// clippedTexts of every tab of every tab widget of `window` in turn (the
// first tab current again at the end).
inline QStringList clippedTextsOfEveryTab(QWidget* window) {
    QStringList out = clippedTexts(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 1; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString& text : clippedTexts(window))
                out << QStringLiteral("tab %1, %2").arg(i).arg(text);
        }
        tabs->setCurrentIndex(0);
    }
    out.removeDuplicates();
    return out;
}

} // namespace vokarin::test
