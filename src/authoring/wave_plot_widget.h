// One channel of the waveform preview: paints the plot that plotWave
// computes for its samples into its own rectangle less one pixel.
#pragma once

#include "authoring/wave_plot.h"

#include <QWidget>
#include <cstdint>

class QPainter;

namespace vokarin {

// Paints `plot`: the frame white, the curve in a black one-pixel pen clipped
// to the plot area, the axes, ticks and labels in `painter`'s font.
void paintWavePlot(QPainter& painter, const WavePlot& plot);

class WavePlotWidget : public QWidget {
    Q_OBJECT
  public:
    // The samples are borrowed: they must outlive the widget.
    WavePlotWidget(const int16_t* samples, int count, QWidget* parent = nullptr);

    // The plot for the widget's current size.
    WavePlot plot() const;
    QSize sizeHint() const override { return {600, 200}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const int16_t* samples_;
    int count_;
};

} // namespace vokarin
