// The per-user settings store that stands in for the registry values of the
// system: one file per value under the root, the key path as folders, the raw
// bytes of the value as stored (a DWORD is 4 little-endian bytes).
//
// Root: $VOKARIN_CONFIG_DIR when set, else $XDG_CONFIG_HOME/Orlenk, else
// ~/.config/Orlenk. A key such as "SynchroPorts" with the value "Vokarin" is
// the file <root>/SynchroPorts/Vokarin.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vokarin {

class SettingsStore {
  public:
    explicit SettingsStore(std::filesystem::path root) : root_(std::move(root)) {}
    // The store at the root the environment names (read at each call).
    static SettingsStore fromEnvironment();

    const std::filesystem::path& root() const { return root_; }

    // The stored bytes, or nothing when the key or value is missing.
    std::optional<std::vector<uint8_t>> read(const std::string& key,
                                             const std::string& value) const;
    // Stores the bytes whole (written beside and renamed into place), creating
    // the key. Returns false when it cannot be written.
    bool write(const std::string& key, const std::string& value,
               const std::vector<uint8_t>& bytes) const;

    // A DWORD value; nothing when missing or not 4 bytes long.
    std::optional<uint32_t> readDword(const std::string& key, const std::string& value) const;
    bool writeDword(const std::string& key, const std::string& value, uint32_t dword) const;

  private:
    std::filesystem::path valuePath(const std::string& key, const std::string& value) const;

    std::filesystem::path root_;
};

} // namespace vokarin
