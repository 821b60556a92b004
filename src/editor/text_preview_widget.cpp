/*
 * Renders one page when asked and paints it scaled into the frame, so a repaint only stretches the
 * stored bitmap. Clearing drops the page but keeps the opened fonts for the next item.
 */
#include "editor/text_preview_widget.h"

#include "authoring/text_item_preview.h"
#include "devices/font_cache.h"

#include <QImage>
#include <QPainter>
#include <cstring>

namespace vokarin {
namespace {

bool sameFonts(const std::vector<TextFont>& a, const std::vector<TextFont>& b) {
    // Any differing byte counts as a change and costs only a reopening.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TextFont)) == 0);
}

} // namespace

TextPreviewWidget::TextPreviewWidget(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMinimumSize(160, 120);
}

// Defined here, where FontCache is complete: the unique_ptr needs the full type to delete it.
TextPreviewWidget::~TextPreviewWidget() = default;

void TextPreviewWidget::showItem(const Protocol& protocol, const TextItem& item,
                                 const std::vector<TextFont>& fonts) {
    // Opening fonts is the slow part: keep them while the records stay.
    if (!cache_ || !sameFonts(fonts, openFonts_)) {
        cache_ = std::make_unique<FontCache>(fonts);
        openFonts_ = fonts;
    }
    page_ = textItemPage(protocol, item, *cache_);
    update();
}

void TextPreviewWidget::clear() {
    page_.reset();
    update();
}

void TextPreviewWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    if (!page_) {
        painter.fillRect(inside, Qt::white);
        return;
    }
    // The QImage borrows the page's pixels without copying them, so page_ must stay unchanged
    // until drawImage returns.
    const QImage image(reinterpret_cast<const uchar*>(page_->data()), page_->width(),
                       page_->height(), page_->pitch(), QImage::Format_RGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(inside, image);
}

} // namespace vokarin
