// Windows readable at the size they open with: a dialog at least as wide as
// its caption, and a tab bar showing every tab whole.
#pragma once

#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace vokarin {

// Room the title bar keeps beside the caption (icon, close, maximise,
// minimise).
inline constexpr int kTitleBarExtra = 120;

// Widens `window` (to its size hint's height) so its caption fits; call it
// once its layout is made.
inline void fitCaption(QWidget& window) {
    const QSize hint = window.sizeHint();
    const int caption = window.fontMetrics().horizontalAdvance(window.windowTitle());
    window.resize(std::max(hint.width(), caption + kTitleBarExtra), hint.height());
}

// Every tab whole, without scroll arrows: the tab widget is at least as wide
// as all its tabs.
inline void showWholeTabs(QTabWidget& tabs) {
    tabs.setUsesScrollButtons(false);
    tabs.setElideMode(Qt::ElideNone);
}

} // namespace vokarin
