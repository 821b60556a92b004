// The text stimuli editor's working copy: the protocol's fonts and text items,
// edited apart from the protocol until applied.
//
// Items beyond those the protocol had (or had at the last apply) are new;
// the pages show their names in angle brackets. Applying closes the gaps in
// the lines typed since the last apply (a stimulus shows its lines up to the
// first empty one, so a text after an empty line moves up instead of being
// lost; items nobody typed in keep their bytes), compacts the fonts (only
// those some item uses stay, in their order, and the items' font indexes
// follow), replaces the protocol's fonts and items by the copy's, and makes
// every item applied.
#pragma once

#include "authoring/text_stimuli_file.h"
#include "protocol/protocol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

// Area and alignments of a text item.
struct TextPlacement {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 100;
    int32_t height = 100;
    int32_t hAlign = 2; // 0 left, 1 right, 2 centre
    int32_t vAlign = 2; // 0 top, 1 bottom, 2 centre
    friend bool operator==(const TextPlacement&, const TextPlacement&) = default;
};

TextPlacement placementOf(const TextItem& item);

class TextStimuliCopy {
  public:
    explicit TextStimuliCopy(const Protocol& source);

    const std::vector<TextItem>& items() const { return copy_.textItems; }
    const std::vector<TextFont>& fonts() const { return copy_.fonts; }
    bool isNew(int item) const { return item >= applied_; }

    // The name as the pages show it: "<%s>" for a new item.
    std::string shownName(int item) const;
    // The item's eight lines.
    TextLines lines(int item) const;

    // Appends a new item (the next free "Text" name, empty lines, the whole
    // screen, centred, black, font 0), first adding the default font when
    // there is none. Returns its index.
    int appendItem();
    int appendItem(const TextLines& lines);
    // Drops every item not yet applied and every applied one too: the list
    // starts over (the fonts stay until applied).
    void clearItems();

    // Line `line` (0..7) of an item, cut to 63 characters; the item's lines
    // close up at the next apply.
    void setLine(int item, int line, const std::string& text);
    // All eight lines of an item.
    void setLines(int item, const TextLines& lines);

    // Gives each listed item `font` (an identical font is reused) and
    // `colour`. Returns the font's index.
    int setFont(const std::vector<int>& items, const TextFont& font, uint32_t colour);
    void setPlacement(const std::vector<int>& items, const TextPlacement& placement);

    // Writes the copy back into `target` (fonts compacted) and makes every
    // item applied.
    void apply(Protocol& target);

  private:
    TextItem& item(int index) { return copy_.textItems.at(static_cast<size_t>(index)); }

    Protocol copy_; // only its fonts and text items are used
    int applied_ = 0;
    std::vector<char> typedIn_; // per item: a line was typed since the last apply
    // The number of the next "Text" name, once known (the names of the copy
    // change only by appending), so that a long import does not scan every
    // name for every item.
    long long nextNumber_ = 0;
};

// Keeps only the fonts that some item uses, in their order, and renumbers the
// items' font indexes. Items whose index names no font keep it.
void compactFonts(std::vector<TextFont>& fonts, std::vector<TextItem>& items);

// Index in a placement list of `value`, the list running from `first` in
// steps of 5 (20 entries); 0 when `value` is not one of them.
int placementListIndex(int value, int first);

} // namespace vokarin
