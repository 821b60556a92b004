// The stimulus page's preview frame: a black-framed box in which the current
// stimulus is drawn as the presentation screen would show it (the W x H page
// stretched into the frame), or a file's trouble or a sound's format as text.
// The text is also the frame's accessible description.
#pragma once

#include "editor/stimulus_preview.h"

#include <QFrame>
#include <QImage>

namespace vokarin {

class StimulusPreviewWidget : public QFrame {
    Q_OBJECT
  public:
    explicit StimulusPreviewWidget(QWidget* parent = nullptr);

    void showPreview(const StimulusPreview& preview);
    // The text shown (empty for a picture or white).
    const QString& text() const { return text_; }
    // The area drawn in: the frame's inside less 1 pixel on each side.
    QRect area() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage page_;
    QString text_;
    int textInset_ = 0;
};

} // namespace vokarin
