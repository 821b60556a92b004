/*
 * Draws a computed waveform plot with Qt. The widget keeps only a pointer to the samples and their
 * count; each paint event computes the plot afresh for the current size and hands it to the
 * painting function, so resizing needs no stored state to be updated.
 */
#include "authoring/wave_plot_widget.h"

#include "ui/ui_text.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPolygon>

namespace vokarin {
namespace {

QPoint toQt(const PlotPoint& p) {
    return {p.x, p.y};
}

// The rectangle has the measured size of the text, so its position alone expresses the placement.
// A text 14 wide and 16 high, anchored RightMiddle at (27, 60), gets its top left corner at (13,
// 52).
QRect labelRect(const PlotLabel& label, const QFontMetrics& metrics) {
    const QString text = QString::fromStdString(label.text);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    const QPoint a = toQt(label.anchor);
    switch (label.placement) {
    case LabelAnchor::RightMiddle:
        return {a.x() - width, a.y() - height / 2, width, height};
    case LabelAnchor::TopCentre:
        return {a.x() - width / 2, a.y(), width, height};
    case LabelAnchor::TopRight:
        return {a.x() - width, a.y(), width, height};
    }
    return {};
}

} // namespace

void paintWavePlot(QPainter& painter, const WavePlot& plot) {
    const Rect& f = plot.frame;
    painter.fillRect(QRect(f.x, f.y, f.width, f.height), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 makes a cosmetic pen in Qt: one pixel wide whatever the painter's scaling.
    painter.setPen(QPen(Qt::black, 0));
    if (!plot.curve.empty()) {
        const Rect& a = plot.area;
        // The clip must cover the curve only. Restoring lifts it before the axes are drawn, since
        // their ticks and labels lie outside the area.
        painter.save();
        painter.setClipRect(QRect(a.x, a.y, a.width, a.height));
        QPolygon curve(static_cast<int>(plot.curve.size()));
        for (size_t i = 0; i < plot.curve.size(); ++i)
            curve.setPoint(static_cast<int>(i), toQt(plot.curve[i]));
        painter.drawPolyline(curve);
        painter.restore();
    }
    for (const PlotLine& line : plot.axes)
        painter.drawLine(toQt(line.from), toQt(line.to));
    const QFontMetrics metrics = painter.fontMetrics();
    for (const PlotLabel& label : plot.labels)
        painter.drawText(labelRect(label, metrics), Qt::AlignCenter,
                         QString::fromStdString(label.text));
}

WavePlotWidget::WavePlotWidget(const int16_t* samples, int count, QWidget* parent)
    : QWidget(parent), samples_(samples), count_(count) {
    setMinimumSize(200, 100);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

WavePlot WavePlotWidget::plot() const {
    // Leaves one pixel free on every side: a widget of 600 by 200 gets a frame of 598 by 198.
    const Rect frame{1, 1, width() - 2, height() - 2};
    return plotWave(samples_, count_, frame, uiText(65358).toStdString());
}

void WavePlotWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintWavePlot(painter, plot());
}

} // namespace vokarin
