// The .PTL companion of a protocol file: the fonts and text items of its text
// stimuli, stored raw.
//
// Layout (little-endian):
//   offset 0          2 bytes    reserved, 0
//   offset 2          int16      number of fonts F
//   offset 4          int16      number of text items T
//   offset 6          26 bytes   reserved, 0
//   offset 32         60 x F     TextFont records (LOGFONTA layout)
//   offset 32 + 60 F  704 x T    TextItem records
#pragma once

#include "protocol/protocol.h"

#include <string>
#include <string_view>

namespace vokarin {

constexpr size_t kPtlHeaderSize = 32;
// The most fonts, and the most text items, a .PTL holds (its counts are int16).
constexpr size_t kPtlMaxRecords = 0x7FFF;

// The companion's path: everything from the last "." of the file name
// replaced by ".PTL" (appended when the file name has no dot).
std::string ptlPathFor(std::string_view protocolPath);

enum class PtlReadResult { Loaded, Missing, Failed };

// Replaces the protocol's fonts and text items by the file's. Missing: the
// file does not open; no fonts, no items, texts not loaded. Failed: a file
// error while reading, shown through the message sink; fonts and items
// discarded. A file shorter than its header announces keeps the whole
// records that are there. Loaded sets textsLoaded.
PtlReadResult readPtlFile(Protocol& protocol, const std::string& path);

// Writes the header, the fonts and the text items, replacing any old file.
// A file that cannot be created is skipped silently; a write error removes
// the partial file and is shown through the message sink. Returns true when
// the file was written.
bool writePtlFile(const Protocol& protocol, const std::string& path);

} // namespace vokarin
