/*
 * Edits a private copy of a protocol's fonts and text items; the target changes only in apply,
 * which may be called repeatedly. Items refer to fonts by index, so the two lists have to be
 * changed and handed over together. typedIn_ marks the items edited line by line, whose gaps apply
 * closes.
 */
#include "authoring/text_stimuli_copy.h"

#include "protocol/protocol_edit.h"

#include <algorithm>
#include <cstring>

namespace vokarin {
namespace {

constexpr const char* kTextPrefix = "Text";

std::string lineText(const TextItem& item, int line) {
    const char* text = item.lines[line];
    return std::string(text, strnlen(text, sizeof item.lines[line]));
}

void storeLine(TextItem& item, int line, const std::string& text) {
    std::memset(item.lines[line], 0, sizeof item.lines[line]);
    std::memcpy(item.lines[line], text.data(), std::min(text.size(), kTextLineMax));
}

// Moves the non-empty lines up over the empty ones, in their order.
void closeLineGaps(TextItem& item) {
    int kept = 0;
    for (int k = 0; k < kTextLines; ++k) {
        if (item.lines[k][0] == '\0')
            continue;
        if (kept != k) {
            std::memcpy(item.lines[kept], item.lines[k], sizeof item.lines[k]);
            std::memset(item.lines[k], 0, sizeof item.lines[k]);
        }
        ++kept;
    }
}

} // namespace

TextPlacement placementOf(const TextItem& item) {
    return {item.left, item.top, item.width, item.height, item.hAlign, item.vAlign};
}

TextStimuliCopy::TextStimuliCopy(const Protocol& source) {
    copy_.fonts = source.fonts;
    copy_.textItems = source.textItems;
    applied_ = static_cast<int>(source.textItems.size());
}

std::string TextStimuliCopy::shownName(int index) const {
    const std::string name = textItemName(copy_.textItems.at(static_cast<size_t>(index)));
    return isNew(index) ? "<" + name + ">" : name;
}

TextLines TextStimuliCopy::lines(int index) const {
    TextLines out;
    for (int k = 0; k < kTextLines; ++k)
        out[static_cast<size_t>(k)] = lineText(copy_.textItems.at(static_cast<size_t>(index)), k);
    return out;
}

int TextStimuliCopy::appendItem() {
    if (copy_.fonts.empty())
        copy_.fonts.push_back(defaultTextFont());
    // Zero means the number is not known yet. If the first free name is "Text7", 7 is taken from
    // it and later items count on with 8 without asking again. The name must be the prefix and
    // digits, or stoll throws.
    if (nextNumber_ == 0)
        nextNumber_ = std::stoll(newTextItemName(copy_).substr(std::strlen(kTextPrefix)));
    return addTextItem(copy_, defaultTextItem(kTextPrefix + std::to_string(nextNumber_++)));
}

int TextStimuliCopy::appendItem(const TextLines& lines) {
    const int index = appendItem();
    // setLines does not mark the item as typed in, so empty lines given here survive apply.
    setLines(index, lines);
    return index;
}

void TextStimuliCopy::clearItems() {
    copy_.textItems.clear();
    typedIn_.clear();
    applied_ = 0;
    nextNumber_ = 0;
}

void TextStimuliCopy::setLine(int index, int line, const std::string& text) {
    if (line < 0 || line >= kTextLines)
        return;
    storeLine(item(index), line, text);
    // Grows only as far as needed: a first edit of item 3 gives four entries, the last one set.
    typedIn_.resize(std::max(typedIn_.size(), static_cast<size_t>(index) + 1), 0);
    typedIn_[static_cast<size_t>(index)] = 1;
}

void TextStimuliCopy::setLines(int index, const TextLines& lines) {
    for (int k = 0; k < kTextLines; ++k)
        storeLine(item(index), k, lines[static_cast<size_t>(k)]);
}

// Fonts that lose their last item here stay in the list until apply.
int TextStimuliCopy::setFont(const std::vector<int>& items, const TextFont& font, uint32_t colour) {
    const int index = addFont(copy_, font);
    for (int i : items) {
        item(i).font = index;
        item(i).colour = colour;
    }
    return index;
}

void TextStimuliCopy::setPlacement(const std::vector<int>& items, const TextPlacement& p) {
    for (int i : items) {
        TextItem& t = item(i);
        t.left = p.left;
        t.top = p.top;
        t.width = p.width;
        t.height = p.height;
        t.hAlign = p.hAlign;
        t.vAlign = p.vAlign;
    }
}

void TextStimuliCopy::apply(Protocol& target) {
    for (size_t i = 0; i < typedIn_.size() && i < copy_.textItems.size(); ++i)
        if (typedIn_[i])
            closeLineGaps(copy_.textItems[i]);
    typedIn_.clear();
    // Comes before the copying so that both lists carry the new numbers. Font indexes obtained
    // earlier may no longer hold afterwards.
    compactFonts(copy_.fonts, copy_.textItems);
    target.fonts = copy_.fonts;
    target.textItems = copy_.textItems;
    applied_ = static_cast<int>(copy_.textItems.size());
}

// Drops unused fonts, keeping the order of the rest. The first pass marks used fonts with 0, the
// second replaces the mark by the new position. With four fonts and items using 3, 1, 3, fonts 1
// and 3 stay and the items become 1, 0, 1. An index outside the list is left alone.
void compactFonts(std::vector<TextFont>& fonts, std::vector<TextItem>& items) {
    const int count = static_cast<int>(fonts.size());
    std::vector<int> newIndex(fonts.size(), -1);
    for (const TextItem& item : items)
        if (item.font >= 0 && item.font < count)
            newIndex[static_cast<size_t>(item.font)] = 0;
    std::vector<TextFont> kept;
    for (int i = 0; i < count; ++i) {
        if (newIndex[static_cast<size_t>(i)] < 0)
            continue;
        newIndex[static_cast<size_t>(i)] = static_cast<int>(kept.size());
        kept.push_back(fonts[static_cast<size_t>(i)]);
    }
    for (TextItem& item : items)
        if (item.font >= 0 && item.font < count)
            item.font = newIndex[static_cast<size_t>(item.font)];
    fonts = std::move(kept);
}

// Maps a value to one of 20 entries in steps of 5 from first: with first 10, 35 gives 5, while 37
// and 110 match no entry and give 0.
int placementListIndex(int value, int first) {
    const int offset = value - first;
    if (offset < 0 || offset % 5 != 0 || offset / 5 >= 20)
        return 0;
    return offset / 5;
}

} // namespace vokarin
