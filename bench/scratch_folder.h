// The benchmarks' scratch folder: made at first use, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vokarin::bench {

struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vokarin-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline std::string scratchFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

} // namespace vokarin::bench
