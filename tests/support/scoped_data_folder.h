// Points the user's data folder (VOKARIN_DATA_DIR) at a fresh folder while it
// lives.
#pragma once

#include "support/temp_dir.h"

#include <cstdlib>
#include <string>

namespace vokarin::test {

class ScopedDataFolder {
  public:
    // A fresh folder, or `path` when given (which need not exist).
    explicit ScopedDataFolder(const std::string& path = {}) {
        const char* old = std::getenv("VOKARIN_DATA_DIR");
        old_ = old ? old : "";
        path_ = path.empty() ? dir_.path() + "/data" : path;
        ::setenv("VOKARIN_DATA_DIR", path_.c_str(), 1);
    }
    ~ScopedDataFolder() { ::setenv("VOKARIN_DATA_DIR", old_.c_str(), 1); }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    // The folder, ending in "/".
    std::string folder() const { return path_ + "/"; }

  private:
    TempDir dir_;
    std::string path_;
    std::string old_;
};

} // namespace vokarin::test
