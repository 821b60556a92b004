// What the demo generators share: sources kept in UTF-8 in the repository,
// turned into the Windows-1251 files the system reads, and the way a
// generator reports a failure to the build.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vokarin::demo {

// The whole file at `path`, UTF-8, as Windows-1251 text with "\n" line ends
// (CR LF in the source becomes LF). Throws std::runtime_error when the file
// cannot be read or holds a character the code page lacks.
std::string readUtf8SourceAsCp1251(const std::string& path);

// Creates or replaces `path` with `text`, each "\n" written as CR LF.
void writeCp1251Text(const std::string& path, const std::string& text);

// Runs `generate`; an exception becomes "NAME: message" on stderr and exit
// code 1, so that the build stops at the generator that failed.
int runGenerator(const char* name, const std::function<void()>& generate);

// A decimal integer argument; throws std::runtime_error naming `what`.
int parseInt(const std::string& text, const char* what);

// A colour written as six hex digits RRGGBB, as 0xRRGGBB; throws
// std::runtime_error when it is not one.
uint32_t parseRgb(const std::string& text);

} // namespace vokarin::demo
