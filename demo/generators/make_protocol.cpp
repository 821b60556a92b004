// make_protocol SOURCE.pro [--texts TEXTS] OUT.PRO
//
// Reads a protocol source (protocol file syntax, UTF-8) with the protocol
// reader, adds the text items of TEXTS when given, and writes OUT.PRO and
// OUT.PTL with the protocol writer, in Windows-1251. The build stops when the
// source does not read, when a Text stimulus has no text item, or when the
// editor's check and correct would change the protocol.
//
// TEXTS (UTF-8) holds one record a line, with the protocol file's token rules:
//   font "FACE" HEIGHT WEIGHT CHARSET PITCH_AND_FAMILY
//                                          a TextFont (logical-font fields;
//                                          the others as in the default font)
//   item NAME RRGGBB FONT "LINE" ...       a TextItem: colour, font index and
//                                          up to eight lines; the area is the
//                                          whole screen, centred both ways
// Items are numbered from 0 in file order, as the Text stimuli refer to them.
#include "generator_support.h"

#include "protocol/check_and_correct.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"
#include "protocol/token_scanner.h"

#include "platform/cp1251.h"
#include "platform/file.h"

#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vokarin::demo {
namespace {

// "PATH line N: ", N counted from 1 as editors show it.
std::string linePrefix(const std::string& path, int line) {
    return path + " line " + std::to_string(line + 1) + ": ";
}

TextFont parseFont(TokenScanner& scan, const std::string& where) {
    std::string face, height, weight, charSet, pitchAndFamily;
    if (!scan.nextQuoted(face) || !scan.nextWord(height) || !scan.nextWord(weight) ||
        !scan.nextWord(charSet) || !scan.nextWord(pitchAndFamily) || !scan.atEnd() ||
        face.size() >= sizeof(TextFont::faceName))
        throw std::runtime_error(where +
                                 "expected font \"FACE\" HEIGHT WEIGHT CHARSET PITCH_AND_FAMILY");
    TextFont font = defaultTextFont();
    font.height = parseInt(height, "font height");
    font.weight = parseInt(weight, "font weight");
    font.charSet = static_cast<uint8_t>(parseInt(charSet, "character set"));
    font.pitchAndFamily = static_cast<uint8_t>(parseInt(pitchAndFamily, "pitch and family"));
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::memcpy(font.faceName, face.data(), face.size());
    return font;
}

TextItem parseItem(TokenScanner& scan, const std::string& where, size_t fontCount) {
    std::string name, colour, font, line;
    if (!scan.nextWord(name) || !scan.nextWord(colour) || !scan.nextWord(font))
        throw std::runtime_error(where + "expected item NAME RRGGBB FONT \"LINE\" ...");
    TextItem item = defaultTextItem(name);
    const uint32_t rgb = parseRgb(colour);
    // Stored as 0x00BBGGRR.
    item.colour = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    item.font = parseInt(font, "font index");
    if (item.font < 0 || static_cast<size_t>(item.font) >= fontCount)
        throw std::runtime_error(where + "no font " + font);
    int lines = 0;
    while (scan.nextQuoted(line)) {
        if (lines == kTextLines || line.size() >= sizeof item.lines[0])
            throw std::runtime_error(where + "more than eight lines, or a line over 63 bytes");
        std::memcpy(item.lines[lines++], line.data(), line.size());
    }
    if (lines == 0 || !scan.atEnd())
        throw std::runtime_error(where + "expected one to eight quoted lines");
    return item;
}

void readTexts(Protocol& protocol, const std::string& path) {
    std::istringstream text(readUtf8SourceAsCp1251(path));
    std::string line;
    for (int number = 0; std::getline(text, line); ++number) {
        TokenScanner scan(line);
        std::string keyword;
        if (!scan.nextWord(keyword))
            continue;
        const std::string where = linePrefix(path, number);
        if (keyword == "font")
            protocol.fonts.push_back(parseFont(scan, where));
        else if (keyword == "item")
            protocol.textItems.push_back(parseItem(scan, where, protocol.fonts.size()));
        else
            throw std::runtime_error(where + "unknown record " + cp1251ToUtf8(keyword));
    }
    protocol.textsLoaded = true;
}

void readSource(Protocol& protocol, const std::string& source, const std::string& out) {
    // The reader takes files in the system code page: the converted source
    // goes to a scratch file beside the output.
    const std::string scratch = out + ".source";
    writeCp1251Text(scratch, readUtf8SourceAsCp1251(source));
    const std::string title = std::filesystem::path(out).stem().string();
    const bool read = readProtocol(protocol, title, scratch, title);
    File::removeIfExists(scratch);
    if (!read)
        throw std::runtime_error(source + ": " + cp1251ToUtf8(protocolErrorMessage(protocol)));
}

void generate(const std::vector<std::string>& args) {
    std::string texts;
    if (args.size() == 4 && args[1] == "--texts")
        texts = args[2];
    else if (args.size() != 2)
        throw std::runtime_error("usage: make_protocol SOURCE.pro [--texts TEXTS] OUT.PRO");
    const std::string& out = args.back();
    Protocol protocol;
    readSource(protocol, args[0], out);
    if (!texts.empty())
        readTexts(protocol, texts);
    for (const Stimulus& s : protocol.stimuli)
        if (s.kind == StimulusKind::Text && !textItemOf(protocol, s))
            throw std::runtime_error("Text stimulus " + cp1251ToUtf8(s.name) + " has no text item");
    Protocol corrected = protocol;
    if (checkAndCorrect(corrected) != 0)
        throw std::runtime_error(args[0] + ": check and correct would change the protocol");
    if (!writeProtocol(protocol, out))
        throw std::runtime_error(out + " cannot be written");
}

} // namespace
} // namespace vokarin::demo

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vokarin::demo::runGenerator("make_protocol", [&] { vokarin::demo::generate(args); });
}
