/*
 * Shows a StimulusPreview in a framed box of fixed size. showPreview turns the preview into either
 * an image or a text and requests a repaint; paintEvent then draws from these stored members
 * alone, so the preview passed in need not outlive the call.
 */
#include "editor/stimulus_preview_widget.h"

#include "devices/image_file.h"
#include "ui/ui_text.h"

#include <QPainter>
#include <cstdio>

namespace vokarin {
namespace {

constexpr QSize kPreviewArea(320, 240);
constexpr int kSoundTextInset = 4;

// Pixels are copied unconverted, so a Bitmap row must already hold them in the layout of
// Format_RGB32.
QImage pageImage(const Bitmap& page) {
    QImage image(page.width(), page.height(), QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y)
        std::copy(page.row(y), page.row(y) + page.width(),
                  reinterpret_cast<uint32_t*>(image.scanLine(y)));
    return image;
}

QString soundText(const SoundInfo& sound) {
    // This text is the format for snprintf, so it must keep its four %d in the order of the
    // arguments; the casts to int match them.
    const std::string pattern = uiText("Имя файла:\nДлина: %d мс\nКаналов: %d\nЧастота "
                                       "оцифровки: %d Гц\nЧисло бит: %d")
                                    .toStdString();
    char text[512];
    std::snprintf(text, sizeof text, pattern.c_str(), static_cast<int>(sound.lengthMs),
                  static_cast<int>(sound.channels), static_cast<int>(sound.sampleRate),
                  static_cast<int>(sound.bitsPerSample));
    return QString::fromUtf8(text);
}

} // namespace

StimulusPreviewWidget::StimulusPreviewWidget(QWidget* parent) : QFrame(parent) {
    setObjectName("preview");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // A plain frame is drawn in the WindowText colour, which makes the box black.
    QPalette frame = palette();
    frame.setColor(QPalette::WindowText, Qt::black);
    setPalette(frame);
    // Each side needs 1 pixel of frame and the 1 pixel gap cut off by area(): 324 x 244 outside
    // leaves 320 x 240 inside.
    setFixedSize(kPreviewArea + QSize(4, 4));
}

QRect StimulusPreviewWidget::area() const {
    return contentsRect().adjusted(1, 1, -1, -1);
}

void StimulusPreviewWidget::showPreview(const StimulusPreview& preview) {
    // Everything is reset first, as a remaining page would hide a new text: paintEvent looks at
    // the image before the text.
    page_ = QImage();
    text_.clear();
    textInset_ = 0;
    switch (preview.content) {
    case StimulusPreview::Content::White:
        break;
    case StimulusPreview::Content::Page:
        page_ = pageImage(*preview.page);
        break;
    case StimulusPreview::Content::CannotOpen:
        text_ = uiText(CannotOpenFile, preview.path);
        break;
    case StimulusPreview::Content::TooLarge:
        text_ = uiText(CannotOpenFile, preview.path) + QLatin1Char('\n') +
                QString::fromStdString(imageTooLargeText());
        break;
    case StimulusPreview::Content::Sound:
        text_ = soundText(preview.sound);
        textInset_ = kSoundTextInset;
        break;
    }
    setAccessibleDescription(text_);
    update();
}

void StimulusPreviewWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = area();
    if (!page_.isNull()) {
        // A plain stretch, pixel for pixel, as the screen's pages are made.
        painter.drawImage(inside, page_);
        return;
    }
    painter.fillRect(inside, Qt::white);
    if (text_.isEmpty())
        return;
    // Reached only with a text to show; the inset moves the left and top edges, so sound data
    // stands 4 pixels in and messages start at the corner.
    painter.setPen(Qt::black);
    painter.drawText(inside.adjusted(textInset_, textInset_, 0, 0),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
}

} // namespace vokarin
