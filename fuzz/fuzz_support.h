// Shared by the fuzz targets: a message sink that shows nothing, and one
// scratch folder per run of a target in the system's temporary folder
// ($TMPDIR, else /tmp), removed with everything in it when the target exits.
#pragma once

#include "platform/message_sink.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vokarin::fuzz {

class SilentSink : public MessageSink {
  public:
    MessageAnswer show(const std::string&, MessageButtons) override { return MessageAnswer::Ok; }
    void showFileError(const FileException&) override {}
};

// Makes the silent sink the message sink.
inline void silenceMessages() {
    static SilentSink sink;
    setMessageSink(&sink);
}

class ScratchFolder {
  public:
    explicit ScratchFolder(const char* name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending in "/".
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

  private:
    std::string path_;
};

// This target's scratch folder, made at the first call. libFuzzer ends a
// run with exit(), which destroys it.
inline const ScratchFolder& scratch() {
    static const ScratchFolder folder("vokarin_fuzz");
    return folder;
}

// Writes `size` bytes to `path`, replacing it; false when it cannot.
inline bool writeScratchFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

} // namespace vokarin::fuzz
