// The waveform preview "Звуковой сигнал": the left channel's plot above the
// right channel's, "Принять" to close and "Проиграть" to play the sound. The
// samples are borrowed from the tone dialog underneath.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

namespace vokarin {

class WavePlotWidget;

class CSingleDisp : public QDialog {
    Q_OBJECT
  public:
    CSingleDisp(int count, const int16_t* left, const int16_t* right, std::string programFolder,
                QWidget* parent = nullptr);

    WavePlotWidget* leftPlot() const { return leftPlot_; }
    WavePlotWidget* rightPlot() const { return rightPlot_; }

  private:
    void play();

    int count_;
    const int16_t* left_;
    const int16_t* right_;
    std::string programFolder_;
    WavePlotWidget* leftPlot_;
    WavePlotWidget* rightPlot_;
};

} // namespace vokarin
