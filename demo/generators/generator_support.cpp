/*
 * Converts text sources and checks arguments for the generators, turning failures into an exit
 * code. The readers and parsers report bad input by throwing std::runtime_error. runGenerator
 * catches it around the whole generator, so the work, argument parsing included, belongs inside
 * the function passed to it. Text read here has bare "\n" line ends, the form writeCp1251Text
 * expects.
 */
#include "generator_support.h"

#include "platform/cp1251.h"
#include "platform/file.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vokarin::demo {

std::string readUtf8SourceAsCp1251(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + " cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string utf8;
    // Carriage returns go before the conversion, so the round trip below compares like with like.
    for (char c : bytes.str())
        if (c != '\r')
            utf8 += c;
    std::string cp1251 = utf8ToCp1251(utf8);
    // Every Windows-1251 byte maps back to one character, so a round trip
    // that differs means a character was replaced.
    if (cp1251ToUtf8(cp1251) != utf8)
        throw std::runtime_error(path + " holds characters that Windows-1251 lacks");
    return cp1251;
}

void writeCp1251Text(const std::string& path, const std::string& text) {
    StdioFile file(path, File::Write | File::Create | File::ShareExclusive);
    file.writeString(text);
    file.close();
}

int runGenerator(const char* name, const std::function<void()>& generate) {
    try {
        generate();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

int parseInt(const std::string& text, const char* what) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Trailing text is refused: "12ab" stops after 2 of 4 characters. The test for zero catches
    // empty text, where both lengths are 0.
    if (used == 0 || used != text.size())
        throw std::runtime_error(std::string(what) + " is not a number: " + text);
    return value;
}

uint32_t parseRgb(const std::string& text) {
    size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used, 16);
    } catch (const std::exception&) {
        used = 0;
    }
    // "FF" fails on its length, and "12345G" because parsing stops after five digits.
    if (text.size() != 6 || used != 6)
        throw std::runtime_error("not a colour RRGGBB: " + text);
    return static_cast<uint32_t>(value);
}

} // namespace vokarin::demo
