// Fuzzes the WAV reader and the sound loader with arbitrary file contents.
// The input is handed over as a memory file, read through its /proc path as
// any WAV file is.
#include "devices/sound_device_load.h"
#include "devices/wav_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void readAll(const std::string& path) {
    using namespace vokarin;
    WaveReadFile wave;
    RiffChunk data;
    if (OpenWaveRead(path, wave) != WavCode::Ok)
        return;
    (void)waveLengthMs(0x12345, wave.format);
    if (FindWaveData(wave, data) != WavCode::Ok)
        return;
    uint8_t buffer[4096];
    uint32_t copied = 0;
    while (ReadWaveData(wave, sizeof buffer, buffer, data, copied) == WavCode::Ok && copied > 0) {
    }
    CloseWaveRead(wave);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const int fd = memfd_create("fuzz_wav_file", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, bytes, size, 0) != static_cast<ssize_t>(size))
        return 0;
    readAll(path);
    (void)vokarin::loadSoundFile(path);
    return 0;
}
