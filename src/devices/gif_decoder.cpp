#include "devices/gif_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vokarin {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;

// The file's bytes read forward; every read is checked against the end.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::optional<uint8_t> byte() {
        if (at_ >= bytes_.size()) {
            return std::nullopt;
        }
        return bytes_[at_++];
    }
    std::optional<int> le16() {
        const auto low = byte();
        const auto high = byte();
        if (!low || !high) {
            return std::nullopt;
        }
        return *low | (*high << 8);
    }
    std::optional<std::span<const uint8_t>> take(size_t count) {
        if (count > bytes_.size() - at_) {
            return std::nullopt;
        }
        const auto taken = bytes_.subspan(at_, count);
        at_ += count;
        return taken;
    }
    // Data sub-blocks up to and including their zero-length terminator.
    bool skipSubBlocks() {
        while (true) {
            const auto length = byte();
            if (!length) {
                return false;
            }
            if (*length == 0) {
                return true;
            }
            if (!take(*length)) {
                return false;
            }
        }
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// The colours of a table; empty when the file has no such table.
using Palette = std::vector<Colour>;

// The colour table announced by a descriptor's flags (bit 7: present, bits
// 0-2: 2^(n+1) entries); nothing when it is cut off.
std::optional<Palette> readColourTable(ByteReader& in, uint8_t flags) {
    Palette palette;
    if ((flags & 0x80) == 0) {
        return palette;
    }
    const auto rgb = in.take(size_t{3} << ((flags & 7) + 1));
    if (!rgb) {
        return std::nullopt;
    }
    for (size_t i = 0; i < rgb->size(); i += 3) {
        palette.push_back(Colour{(*rgb)[i], (*rgb)[i + 1], (*rgb)[i + 2]});
    }
    return palette;
}

// The LZW codes of an image's data sub-blocks, least significant bit first.
class CodeReader {
  public:
    explicit CodeReader(ByteReader& in) : in_(in) {}

    // Nothing when the data ends (terminator or end of file) first.
    std::optional<int> next(int size) {
        while (bitCount_ < size) {
            if (blockLeft_ == 0) {
                const auto length = in_.byte();
                if (!length || *length == 0) {
                    return std::nullopt;
                }
                blockLeft_ = *length;
            }
            const auto byte = in_.byte();
            if (!byte) {
                return std::nullopt;
            }
            --blockLeft_;
            bits_ |= uint32_t{*byte} << bitCount_;
            bitCount_ += 8;
        }
        const int code = static_cast<int>(bits_ & ((1u << size) - 1));
        bits_ >>= size;
        bitCount_ -= size;
        return code;
    }

  private:
    ByteReader& in_;
    size_t blockLeft_ = 0;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
};

// Puts the image's palette indices, in stream order, at their pixels of the
// canvas: rows in interlaced order when the image says so, pixels outside the
// canvas dropped.
class FrameWriter {
  public:
    FrameWriter(Bitmap& canvas, const Palette& palette, Rect frame, bool interlaced)
        : canvas_(canvas), palette_(palette), frame_(frame), interlaced_(interlaced) {}

    bool full() const { return rowsDone_ == frame_.height; }

    // False for an index beyond the colour table.
    bool put(uint8_t index) {
        if (index >= palette_.size()) {
            return false;
        }
        const int x = frame_.x + column_;
        const int y = frame_.y + row_;
        if (x < canvas_.width() && y < canvas_.height()) {
            canvas_.row(y)[x] = palette_[index].pixel();
        }
        if (++column_ == frame_.width) {
            column_ = 0;
            ++rowsDone_;
            nextRow();
        }
        return true;
    }

  private:
    void nextRow() {
        if (!interlaced_) {
            row_ = rowsDone_;
            return;
        }
        // Four passes: every 8th row from 0, every 8th from 4, every 4th
        // from 2, every 2nd from 1.
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        row_ += kStep[pass_];
        while (row_ >= frame_.height && pass_ < 3) {
            ++pass_;
            row_ = kStart[pass_];
        }
    }

    Bitmap& canvas_;
    const Palette& palette_;
    Rect frame_;
    bool interlaced_;
    int column_ = 0;
    int row_ = 0;
    int rowsDone_ = 0;
    int pass_ = 0;
};

// Decodes LZW codes of `minCodeSize` + 1 bits and up until the frame is
// full. False for a code beyond the next free one, an index beyond the
// colour table, or an end (end code or end of data) before the frame is full.
bool decodeLzw(CodeReader& codes, int minCodeSize, FrameWriter& frame) {
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    // Entry c is the string of entry prefix[c] followed by suffix[c]; first[c]
    // is its first index. Codes below `clear` are the single indices.
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{};
    std::array<uint8_t, kMaxCodes> first{};
    for (int c = 0; c < clear; ++c) {
        suffix[c] = first[c] = static_cast<uint8_t>(c);
    }
    // A string is at most one index longer than the number of entries.
    std::array<uint8_t, kMaxCodes + 1> reversed{};

    int codeSize = minCodeSize + 1;
    int nextFree = clear + 2;
    int previous = -1;
    while (!frame.full()) {
        const auto read = codes.next(codeSize);
        if (!read || *read == end) {
            return false;
        }
        const int code = *read;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        if (code > nextFree || (code == nextFree && previous < 0)) {
            return false;
        }
        // The code's string, last index first; the next free code stands for
        // the previous string followed by its own first index.
        size_t length = 0;
        int walk = code;
        if (code == nextFree) {
            reversed[length++] = first[previous];
            walk = previous;
        }
        while (walk >= clear) {
            reversed[length++] = suffix[walk];
            walk = prefix[walk];
        }
        reversed[length++] = static_cast<uint8_t>(walk);
        const uint8_t firstIndex = reversed[length - 1];
        for (size_t i = length; i-- > 0 && !frame.full();) {
            if (!frame.put(reversed[i])) {
                return false;
            }
        }
        // Once the table is full, codes stay at 12 bits and no entry is added
        // until the encoder sends a clear code.
        if (previous >= 0 && nextFree < kMaxCodes) {
            prefix[nextFree] = static_cast<uint16_t>(previous);
            suffix[nextFree] = firstIndex;
            first[nextFree] = first[previous];
            ++nextFree;
            if (nextFree == (1 << codeSize) && codeSize < kMaxCodeBits) {
                ++codeSize;
            }
        }
        previous = code;
    }
    return true;
}

bool skipToFirstImage(ByteReader& in) {
    while (true) {
        const auto block = in.byte();
        if (!block) {
            return false;
        }
        if (*block == 0x2C) { // image descriptor
            return true;
        }
        // Extensions (graphic control, comment, application, plain text):
        // a label, then data sub-blocks. The trailer or any other byte
        // before the first image: no picture.
        if (*block != 0x21 || !in.byte() || !in.skipSubBlocks()) {
            return false;
        }
    }
}

} // namespace

std::optional<Bitmap> decodeGif(std::span<const uint8_t> file) {
    ByteReader in(file);
    const auto signature = in.take(6);
    if (!signature || (std::memcmp(signature->data(), "GIF87a", 6) != 0 &&
                       std::memcmp(signature->data(), "GIF89a", 6) != 0)) {
        return std::nullopt;
    }
    const auto screenWidth = in.le16();
    const auto screenHeight = in.le16();
    const auto screenFlags = in.byte();
    const auto backgroundIndex = in.byte();
    if (!screenWidth || !screenHeight || !screenFlags || !backgroundIndex || !in.byte()) {
        return std::nullopt;
    }
    const auto global = readColourTable(in, *screenFlags);
    if (!global || !skipToFirstImage(in)) {
        return std::nullopt;
    }

    const auto left = in.le16();
    const auto top = in.le16();
    const auto width = in.le16();
    const auto height = in.le16();
    const auto imageFlags = in.byte();
    if (!left || !top || !width || !height || !imageFlags || *width == 0 || *height == 0) {
        return std::nullopt;
    }
    const auto local = readColourTable(in, *imageFlags);
    if (!local) {
        return std::nullopt;
    }
    const Palette& palette = local->empty() ? *global : *local;
    const auto minCodeSize = in.byte();
    if (palette.empty() || !minCodeSize || *minCodeSize < 2 || *minCodeSize > 8) {
        return std::nullopt;
    }

    const Colour background =
        *backgroundIndex < global->size() ? (*global)[*backgroundIndex] : kBlack;
    auto canvas =
        Bitmap::make(std::max(*screenWidth, *width), std::max(*screenHeight, *height), background);
    if (!canvas) {
        return std::nullopt;
    }
    FrameWriter frame(*canvas, palette, Rect{*left, *top, *width, *height},
                      (*imageFlags & 0x40) != 0);
    CodeReader codes(in);
    if (!decodeLzw(codes, *minCodeSize, frame)) {
        return std::nullopt;
    }
    return canvas;
}

} // namespace vokarin
