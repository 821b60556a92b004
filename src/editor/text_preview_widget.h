// The attributes page's preview: the page the subject would see for one text
// item, drawn by the stimulus compositor and stretched into the frame less one
// pixel; white with no item.
#pragma once

#include "devices/bitmap.h"
#include "protocol/protocol.h"

#include <QFrame>
#include <memory>
#include <optional>
#include <vector>

namespace vokarin {

class FontCache;

class TextPreviewWidget : public QFrame {
    Q_OBJECT
  public:
    explicit TextPreviewWidget(QWidget* parent = nullptr);
    ~TextPreviewWidget() override;

    // Shows `item` as `protocol` (video mode, border colour) would, in `fonts`.
    void showItem(const Protocol& protocol, const TextItem& item,
                  const std::vector<TextFont>& fonts);
    void clear();
    // The page drawn last; nothing while white.
    const std::optional<Bitmap>& page() const { return page_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<Bitmap> page_;
    std::vector<TextFont> openFonts_; // the records `cache_` was opened from
    std::unique_ptr<FontCache> cache_;
};

} // namespace vokarin
