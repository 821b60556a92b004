/*
 * Maps a key and value name to a file path and moves raw bytes between that file and the caller.
 * valuePath serves both directions, so a value is read from where it was written. The DWORD
 * methods are a thin layer over read and write that fixes the byte order. The object holds just
 * the root path, and nothing is cached: each read opens the file again.
 */
#include "platform/settings_store.h"
#include "platform/partial_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace vokarin {

SettingsStore SettingsStore::fromEnvironment() {
    // A variable set to nothing counts as unset, here and for XDG_CONFIG_HOME.
    if (const char* dir = std::getenv("VOKARIN_CONFIG_DIR"); dir && *dir)
        return SettingsStore(dir);
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return SettingsStore(std::filesystem::path(xdg) / "Orlenk");
    const char* home = std::getenv("HOME");
    // Without HOME the store lies under the current directory, so it then depends on where the
    // program was started.
    return SettingsStore(std::filesystem::path(home ? home : ".") / ".config" / "Orlenk");
}

std::filesystem::path SettingsStore::valuePath(const std::string& key,
                                               const std::string& value) const {
    std::filesystem::path p = root_;
    // Key paths are written with backslashes, as registry keys are.
    std::string part;
    // Empty parts are dropped, so leading, doubled or trailing separators do not matter: `\A\\B/`
    // and `A\B` name the same folder.
    for (char c : key) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                p /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        p /= part;
    return p / value;
}

std::optional<std::vector<uint8_t>> SettingsStore::read(const std::string& key,
                                                        const std::string& value) const {
    std::ifstream in(valuePath(key, value), std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty vector, which is distinct from the nothing returned when the
    // file cannot be opened.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool SettingsStore::write(const std::string& key, const std::string& value,
                          const std::vector<uint8_t>& bytes) const {
    std::filesystem::path target = valuePath(key, value);
    std::error_code ec;
    // Folders that already exist are no error, so this runs at each write.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec)
        return false;
    // The exception ends here: callers learn of a failed replacement only by the false result.
    try {
        replaceFileWith(target.string(), bytes.data(), bytes.size());
        return true;
    } catch (const FileException&) {
        return false;
    }
}

std::optional<uint32_t> SettingsStore::readDword(const std::string& key,
                                                 const std::string& value) const {
    auto bytes = read(key, value);
    if (!bytes || bytes->size() != 4)
        return std::nullopt;
    const auto& b = *bytes;
    // The lowest byte comes first: 78 56 34 12 (hex) gives 0x12345678. Each byte is widened before
    // its shift, since a byte of 0x80 or more shifted by 24 would overflow a signed int.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

bool SettingsStore::writeDword(const std::string& key, const std::string& value,
                               uint32_t dword) const {
    // Same order as readDword assembles; the two must change together.
    return write(key, value,
                 {static_cast<uint8_t>(dword), static_cast<uint8_t>(dword >> 8),
                  static_cast<uint8_t>(dword >> 16), static_cast<uint8_t>(dword >> 24)});
}

} // namespace vokarin
