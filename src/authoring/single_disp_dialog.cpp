/*
 * Draws two sample buffers of equal length as plots and plays them on request. The buffers are not
 * copied on construction, so whoever opens the dialog must keep them alive and unchanged while it
 * is open. Closing and playing are separate button roles, so playing leaves the dialog open.
 */
#include "authoring/single_disp_dialog.h"

#include "authoring/tone_playback.h"
#include "authoring/tone_synth.h"
#include "authoring/wave_plot_widget.h"
#include "devices/c_sound_device.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vokarin {
namespace {

QGroupBox* channelFrame(const QString& title, WavePlotWidget* plot, QWidget* parent) {
    auto* frame = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(frame);
    // Adding the plot to the frame's layout makes the frame its parent, in place of the dialog it
    // was created with.
    layout->addWidget(plot);
    plot->setAccessibleName(title);
    return frame;
}

} // namespace

CSingleDisp::CSingleDisp(int count, const int16_t* left, const int16_t* right,
                         std::string programFolder, QWidget* parent)
    : QDialog(parent), count_(count), left_(left), right_(right),
      programFolder_(std::move(programFolder)) {
    setWindowTitle(uiText("Звуковой сигнал"));
    leftPlot_ = new WavePlotWidget(left, count, this);
    leftPlot_->setObjectName("leftPlot");
    rightPlot_ = new WavePlotWidget(right, count, this);
    rightPlot_->setObjectName("rightPlot");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(uiText("Принять"), QDialogButtonBox::AcceptRole);
    close->setObjectName("close");
    close->setDefault(true);
    QPushButton* play = buttons->addButton(uiText("Проиграть"), QDialogButtonBox::ActionRole);
    play->setObjectName("play");
    play->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(play, &QPushButton::clicked, this, &CSingleDisp::play);

    auto* layout = new QVBoxLayout(this);
    // Equal stretch shares the spare height between the two plots.
    layout->addWidget(channelFrame(uiText("Левый канал"), leftPlot_, this), 1);
    layout->addWidget(channelFrame(uiText("Правый канал"), rightPlot_, this), 1);
    layout->addWidget(buttons);
    resize(800, 560);
}

void CSingleDisp::play() {
    if (count_ <= 0)
        return;
    // ToneSound owns its samples, so the borrowed ones are copied into it; both buffers must hold
    // count_ values.
    ToneSound sound;
    sound.left.assign(left_, left_ + count_);
    sound.right.assign(right_, right_ + count_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CSoundDevice device;
    playToneFrames(toneStereoFrames(sound), programFolder_, device);
    // Override cursors stack, so each set needs its restore or the wait cursor would stay.
    QApplication::restoreOverrideCursor();
}

} // namespace vokarin
