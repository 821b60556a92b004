// The tone dialog "Параметры звука": the stimulus name, the file name and
// eight segments (duration, rise, fall, and for each ear a waveform, a
// frequency and a level), the read-only total, and "Принять", "Отменить",
// "Показать" (the waveform preview) and "Проиграть".
//
// It works on a copy of the caller's record and writes it back only on
// "Принять", when it also holds the sound's stereo frames. The integer fields
// take 0..32767; anything else shows a message, puts the focus back in the
// field and the action is not done.
#pragma once

#include "authoring/tone_editor.h"
#include "authoring/tone_params.h"
#include "authoring/tone_synth.h"

#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vokarin {

class CSingleAudio : public QDialog {
    Q_OBJECT
  public:
    CSingleAudio(ToneParams& record, std::string programFolder, QWidget* parent = nullptr);

    // The accepted sound: interleaved stereo frames (each sample / 4).
    const std::vector<int16_t>& frames() const { return frames_; }
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct SegmentFields {
        QLineEdit* duration;
        QLineEdit* rise;
        QLineEdit* fall;
        QComboBox* leftWaveform;
        QLineEdit* leftFrequency;
        QComboBox* leftLevel;
        QComboBox* rightWaveform;
        QLineEdit* rightFrequency;
        QComboBox* rightLevel;
    };

    void showRecord();
    // Reads every field into the working record; false (message shown, focus
    // in the field) when an integer field is not 0..32767.
    bool takeFields();
    void updateTotal();
    bool synthesize();
    void showWaveform();
    void play();

    ToneParams& target_;
    ToneParams record_;
    std::string programFolder_;
    ToneSound sound_;
    std::vector<int16_t> frames_;
    bool checking_ = false;
    QLineEdit* name_;
    QLineEdit* fileName_;
    std::array<SegmentFields, kToneSegments> rows_;
    QLineEdit* total_;
    QPushButton* accept_;
    QPushButton* show_;
    QPushButton* play_;
};

// The tone dialog as the stimulus page's operations use it.
class ToneDialogEditor : public ToneEditor {
  public:
    ToneDialogEditor(std::string programFolder, QWidget* parent)
        : programFolder_(std::move(programFolder)), parent_(parent) {}
    bool edit(ToneParams& record, std::vector<int16_t>& frames) override;

  private:
    std::string programFolder_;
    QWidget* parent_;
};

} // namespace vokarin
