/*
 * Copies the fonts and text items of a protocol to and from its companion file as raw records
 * behind a small header with their counts. Reading collects the records in local vectors and moves
 * them into the protocol only once the file is closed, so a failure halfway leaves the protocol
 * without texts and not with some of them. Since records are stored as they lie in memory, any
 * change to TextFont or TextItem changes the file format.
 */
#include "protocol/ptl_file.h"

#include "platform/file.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vokarin {

static_assert(std::endian::native == std::endian::little,
              "the .PTL records are stored in the host's little-endian layout");

namespace {

struct PtlHeader {
    int16_t fontCount;
    int16_t itemCount;
};

// Copies the counts out with memcpy because a byte array need not be aligned for int16_t. The
// counts are signed, so the bytes FF FF give -1.
PtlHeader decodeHeader(const uint8_t (&bytes)[kPtlHeaderSize]) {
    PtlHeader header;
    std::memcpy(&header.fontCount, bytes + 2, 2);
    std::memcpy(&header.itemCount, bytes + 4, 2);
    return header;
}

// Reads up to `count` whole records of type T; stops at the end of the file.
template <typename T> std::vector<T> readRecords(File& file, int count) {
    std::vector<T> records;
    // A negative count runs the loop zero times and gives no records.
    for (int i = 0; i < count; ++i) {
        T record;
        // A record cut off by the end of the file is dropped: with 3 fonts announced and 150 bytes
        // after the header, two fonts of 60 bytes are kept and the last 30 bytes ignored.
        if (file.read(&record, sizeof record) != sizeof record)
            break;
        records.push_back(record);
    }
    return records;
}

} // namespace

std::string ptlPathFor(std::string_view protocolPath) {
    size_t folderEnd = protocolPath.find_last_of("/\\");
    size_t dot = protocolPath.rfind('.');
    // Only a dot after the last separator starts an extension: "a.b.PRO" becomes "a.b.PTL", while
    // "set.1/demo" becomes "set.1/demo.PTL".
    if (dot != std::string_view::npos && (folderEnd == std::string_view::npos || dot > folderEnd))
        protocolPath = protocolPath.substr(0, dot);
    return std::string(protocolPath) + ".PTL";
}

PtlReadResult readPtlFile(Protocol& protocol, const std::string& path) {
    // Cleared before the file is opened, so that no early return leaves the texts of an earlier
    // protocol behind.
    protocol.fonts.clear();
    protocol.textItems.clear();
    protocol.textsLoaded = false;
    File file;
    if (!file.open(path, File::Read | File::ShareDenyWrite))
        return PtlReadResult::Missing;
    try {
        uint8_t header[kPtlHeaderSize];
        file.readExact(header, sizeof header);
        PtlHeader counts = decodeHeader(header);
        std::vector<TextFont> fonts = readRecords<TextFont>(file, counts.fontCount);
        std::vector<TextItem> items;
        // The items start right after the last announced font. If fonts are missing, or their
        // count is negative, there is no known place to read items from.
        if (static_cast<int>(fonts.size()) == counts.fontCount)
            items = readRecords<TextItem>(file, counts.itemCount);
        file.close();
        protocol.fonts = std::move(fonts);
        protocol.textItems = std::move(items);
        protocol.textsLoaded = true;
        return PtlReadResult::Loaded;
    } catch (const FileException& e) {
        file.abort();
        messageSink().showFileError(e);
        return PtlReadResult::Failed;
    }
}

bool writePtlFile(const Protocol& protocol, const std::string& path) {
    File file;
    if (!file.open(path, File::Write | File::Create | File::ShareExclusive))
        return false;
    try {
        uint8_t header[kPtlHeaderSize] = {};
        // Limited before the cast: 40000 would otherwise wrap to -25536. writeProtocolFiles
        // refuses such a protocol beforehand, but writeProtocol relies on this limit.
        auto fontCount =
            static_cast<int16_t>(std::min<size_t>(protocol.fonts.size(), kPtlMaxRecords));
        auto itemCount =
            static_cast<int16_t>(std::min<size_t>(protocol.textItems.size(), kPtlMaxRecords));
        std::memcpy(header + 2, &fontCount, 2);
        std::memcpy(header + 4, &itemCount, 2);
        file.write(header, sizeof header);
        // Uses the limited count, not the vector's size, so that the bytes written match the
        // header and the items start where a reader expects them.
        file.write(protocol.fonts.data(), fontCount * sizeof(TextFont));
        file.write(protocol.textItems.data(), itemCount * sizeof(TextItem));
        file.close();
        return true;
    } catch (const FileException& e) {
        file.abort();
        File::removeIfExists(path); // a partial file would read as other texts
        messageSink().showFileError(e);
        return false;
    }
}

} // namespace vokarin
