/*
 * Reads and writes WAV files through a RIFF chunk file. For reading, OpenWaveRead fills in the
 * format, FindWaveData enters the sample chunk and ReadWaveData takes bytes from it while counting
 * down what is left. For writing, CreateWaveFile puts down the header with a placeholder sample
 * count, StartWaveData and WriteWaveData add the samples, and CloseWaveFile goes back to fill in
 * the count. writeWaveFile runs those four in that order.
 */
#include "devices/wav_file.h"

#include <new>

namespace vokarin {

namespace {

// Assembling the value from single bytes, low byte first, works for any host byte order and
// alignment: 0x44, 0xAC gives 44100.
uint16_t getU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t getU32(const uint8_t* p) {
    return static_cast<uint32_t>(getU16(p)) | static_cast<uint32_t>(getU16(p + 2)) << 16;
}

void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, static_cast<uint16_t>(v));
    putU16(out, static_cast<uint16_t>(v >> 16));
}

// The format record as stored: 16 bytes for PCM, else 18 + extra.
std::vector<uint8_t> formatRecord(const WaveFormat& format) {
    std::vector<uint8_t> out;
    putU16(out, format.formatTag);
    putU16(out, format.channels);
    putU32(out, format.samplesPerSec);
    putU32(out, format.avgBytesPerSec);
    putU16(out, format.blockAlign);
    putU16(out, format.bitsPerSample);
    if (format.formatTag != kWaveFormatPcm) {
        putU16(out, static_cast<uint16_t>(format.extra.size()));
        out.insert(out.end(), format.extra.begin(), format.extra.end());
    }
    return out;
}

// Adding half the divisor first rounds to the nearest whole number: 7 / 2 becomes (7 + 1) / 2 = 4.
// The divisor must not be zero.
uint64_t divideRounded(uint64_t a, uint64_t b) {
    return (a + b / 2) / b;
}

WavCode readFormat(WaveReadFile& wave) {
    RiffChunk fmt;
    if (wave.file.descend(fmt, &wave.riff, fourcc("fmt ")) != WavCode::Ok || fmt.size < 16)
        return WavCode::NotWave;
    uint8_t head[16];
    if (wave.file.read(head, 16) != 16)
        return WavCode::BadFormat;
    WaveFormat& format = wave.format;
    format.formatTag = getU16(head);
    format.channels = getU16(head + 2);
    format.samplesPerSec = getU32(head + 4);
    format.avgBytesPerSec = getU32(head + 8);
    format.blockAlign = getU16(head + 12);
    format.bitsPerSample = getU16(head + 14);
    uint16_t extraSize = 0;
    // Only a record that is not PCM carries a size field and extra bytes, matching what
    // formatRecord writes.
    if (format.formatTag != kWaveFormatPcm) {
        uint8_t size[2];
        if (wave.file.read(size, 2) != 2)
            return WavCode::BadFormat;
        extraSize = getU16(size);
    }
    // The size comes from the file, so a failed allocation is turned into a code here and does not
    // leave as an exception.
    try {
        format.extra.assign(extraSize, 0);
    } catch (const std::bad_alloc&) {
        return WavCode::NoMemory;
    }
    if (extraSize > 0 && wave.file.read(format.extra.data(), extraSize) != extraSize)
        return WavCode::NotWave;
    return wave.file.ascend(fmt);
}

WavCode writeHeader(WaveWriteFile& wave, const WaveFormat& format) {
    RiffChunk fmt;
    RiffChunk fact;
    const std::vector<uint8_t> record = formatRecord(format);
    const uint8_t unknownCount[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Each inner chunk is ended before the next begins. The RIFF chunk stays open, because the
    // samples still have to go inside it; CloseWaveFile ends it.
    if (wave.file.createChunk(wave.riff, fourcc("RIFF"), fourcc("WAVE")) != WavCode::Ok ||
        wave.file.createChunk(fmt, fourcc("fmt ")) != WavCode::Ok ||
        !wave.file.write(record.data(), record.size()) || wave.file.ascend(fmt) != WavCode::Ok ||
        wave.file.createChunk(fact, fourcc("fact")) != WavCode::Ok ||
        !wave.file.write(unknownCount, 4) || wave.file.ascend(fact) != WavCode::Ok)
        return WavCode::CannotCreate;
    return WavCode::Ok;
}

} // namespace

uint32_t waveLengthMs(uint32_t dataBytes, const WaveFormat& format) {
    // Each of these three is a divisor below, so a zero gives a length of 0.
    if (format.samplesPerSec == 0 || format.bitsPerSample == 0 || format.channels == 0)
        return 0;
    // One second of 16-bit stereo at 44100 Hz is 176400 bytes: dividing by the rate gives 4000, by
    // the sample width 2000 and by the channels 1000. The first two steps round, the last one
    // cuts.
    const uint64_t ms =
        divideRounded(static_cast<uint64_t>(dataBytes) * 1000, format.samplesPerSec);
    return static_cast<uint32_t>(divideRounded(ms * 8, format.bitsPerSample) / format.channels);
}

WavCode OpenWaveRead(const std::string& path, WaveReadFile& wave) {
    CloseWaveRead(wave);
    if (!wave.file.open(path, RiffFile::Mode::Read))
        return WavCode::CannotOpen;
    WavCode code = WavCode::NotWave;
    if (wave.file.descend(wave.riff, nullptr) == WavCode::Ok && wave.riff.id == fourcc("RIFF") &&
        wave.riff.formType == fourcc("WAVE"))
        code = readFormat(wave);
    if (code != WavCode::Ok)
        CloseWaveRead(wave);
    return code;
}

WavCode FindWaveData(WaveReadFile& wave, RiffChunk& data) {
    // Four bytes past the start of the RIFF data lies the first chunk after the form type. Seeking
    // there makes the search independent of what was read before, so the samples can be found
    // again from their start.
    if (!wave.file.seek(wave.riff.dataOffset + 4))
        return WavCode::CannotSeek;
    return wave.file.descend(data, &wave.riff, fourcc("data"));
}

WavCode ReadWaveData(WaveReadFile& wave, uint32_t count, uint8_t* destination, RiffChunk& data,
                     uint32_t& copied) {
    copied = 0;
    // A request beyond the chunk's end is shortened and still returns Ok: with 100 bytes left,
    // asking for 400 sets copied to 100. Callers that need the full count must compare the two.
    const uint32_t wanted = count < data.size ? count : data.size;
    if (wave.file.read(destination, wanted) != wanted)
        return WavCode::DataEnded;
    // The remainder shrinks only after a full read; a short one leaves it unchanged and copied at
    // 0.
    data.size -= wanted;
    copied = wanted;
    return WavCode::Ok;
}

void CloseWaveRead(WaveReadFile& wave) {
    wave.file.abort();
    wave.format = WaveFormat{};
    wave.riff = RiffChunk{};
}

WavCode CreateWaveFile(const std::string& path, const WaveFormat& format, WaveWriteFile& wave) {
    if (!wave.file.open(path, RiffFile::Mode::Create))
        return WavCode::CannotCreate;
    const WavCode code = writeHeader(wave, format);
    if (code != WavCode::Ok)
        wave.file.abort();
    return code;
}

WavCode StartWaveData(WaveWriteFile& wave) {
    return wave.file.createChunk(wave.data, fourcc("data"));
}

uint32_t WriteWaveData(WaveWriteFile& wave, uint32_t count, const uint8_t* bytes) {
    // A write counts as whole or not at all, so a partial one is reported as 0 bytes.
    return wave.file.write(bytes, count) ? count : 0;
}

WavCode CloseWaveFile(WaveWriteFile& wave, uint32_t sampleCount) {
    WavCode first = WavCode::Ok;
    // Keeps the first error and tells whether to go on, so the && chain below stops at the step
    // that failed.
    auto step = [&first](WavCode code) {
        if (first == WavCode::Ok)
            first = code;
        return first == WavCode::Ok;
    };
    RiffChunk fact;
    const uint8_t count[4] = {
        static_cast<uint8_t>(sampleCount), static_cast<uint8_t>(sampleCount >> 8),
        static_cast<uint8_t>(sampleCount >> 16), static_cast<uint8_t>(sampleCount >> 24)};
    // The data and RIFF chunks are ended before the seek back. The file is then entered again from
    // the start to reach the fact chunk, whose four placeholder bytes are overwritten with the
    // count.
    step(wave.file.ascend(wave.data)) && step(wave.file.ascend(wave.riff)) &&
        step(wave.file.seek(0) ? WavCode::Ok : WavCode::CannotSeek) &&
        step(wave.file.descend(wave.riff, nullptr, fourcc("RIFF"), fourcc("WAVE"))) &&
        step(wave.file.descend(fact, &wave.riff, fourcc("fact"))) &&
        step(wave.file.write(count, 4) ? WavCode::Ok : WavCode::CannotWrite) &&
        step(wave.file.ascend(fact)) && step(wave.file.ascend(wave.riff));
    // Closing runs even when the chain stopped early, and its own error is kept only if nothing
    // failed before it.
    step(wave.file.close());
    wave.file.abort();
    return first;
}

WavCode writeWaveFile(const std::string& path, const WaveFormat& format, const uint8_t* bytes,
                      size_t count) {
    // The bound also keeps the cast to 32 bits below from cutting the count. Returning here,
    // before anything is created, leaves an existing file at the path alone.
    if (count > UINT32_MAX - 64)
        return WavCode::CannotWrite;
    WaveWriteFile wave;
    WavCode code = CreateWaveFile(path, format, wave);
    if (code == WavCode::Ok)
        code = StartWaveData(wave);
    if (code == WavCode::Ok && WriteWaveData(wave, static_cast<uint32_t>(count), bytes) != count)
        code = WavCode::CannotWrite;
    if (code == WavCode::Ok) {
        code = CloseWaveFile(wave, 0);
    } else {
        wave.file.abort();
    }
    // A failure from creation onwards removes whatever is at the path, so no half-written file
    // stays behind.
    if (code != WavCode::Ok)
        File::removeIfExists(path);
    return code;
}

} // namespace vokarin
