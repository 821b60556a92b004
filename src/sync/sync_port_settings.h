// The stored settings of the synchronisation link, kept as one 64-byte value
// in the settings store (key "SynchroPorts", value named after the owner).
//
// Layout (64 bytes, packed, little-endian):
//   offset 0   int32   COM port: index 0..31 of COM1..COM32               (0)
//   offset 4   int32   baud rate: index into kSyncBaudRates                (8: 57600)
//   offset 8   int32   data bits: index into kSyncDataBits                 (4: 8 bits)
//   offset 12  int32   stop bits: 0 one, 1 one and a half, 2 two          (0)
//   offset 16  int32   parity: 0 even, 1 odd, 2 none                       (2)
//   offset 20  int32   code mode: SyncCodeMode                             (0)
//   offset 24  int32   correction for visual stimuli, ms                   (0)
//   offset 28  int32   correction for auditory stimuli, ms                 (0)
//   offset 32  int32   correction for the test signal, ms                  (0)
//   offset 36  uint16  transport: 0 COM, 1 LAN                             (0)
//   offset 38  uint32  IPv4 address to listen on, host byte order, 0 = any (0)
//   offset 42  uint16  TCP port, always 60779                              (60779)
//   offset 44  int16   video mode index while waiting in slave mode        (0)
//   offset 46  18 bytes reserved, 0
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace vokarin {

// Stored values.
enum class SyncTransport : uint16_t { Com = 0, Lan = 1 };

enum class SyncCodeMode : int32_t {
    NoCodes = 0,       // the recording program controls the test
    TrialStart = 1,    // a code at each trial start
    FirstStimulus = 2, // a code at the first stimulus of each trial
    EveryStimulus = 3, // a code at every stimulus
};

inline constexpr std::array<uint32_t, 10> kSyncBaudRates = {110,  300,   1200,  2400,  4800,
                                                            9600, 19200, 38400, 57600, 115200};
inline constexpr std::array<int, 5> kSyncDataBits = {4, 5, 6, 7, 8};
enum class SyncStopBits : int32_t { One = 0, OneAndHalf = 1, Two = 2 };
enum class SyncParity : int32_t { Even = 0, Odd = 1, None = 2 };

inline constexpr uint16_t kSyncTcpPort = 60779;
inline constexpr int kSyncComPortCount = 32;

#pragma pack(push, 1)
struct SyncPortSettings {
    int32_t comPort = 0;
    int32_t baudRate = 8;
    int32_t dataBits = 4;
    int32_t stopBits = static_cast<int32_t>(SyncStopBits::One);
    int32_t parity = static_cast<int32_t>(SyncParity::None);
    int32_t codeMode = static_cast<int32_t>(SyncCodeMode::NoCodes);
    int32_t visualCorrection = 0;
    int32_t auditoryCorrection = 0;
    int32_t signalCorrection = 0;
    uint16_t transport = static_cast<uint16_t>(SyncTransport::Com);
    uint32_t ipAddress = 0;
    uint16_t tcpPort = kSyncTcpPort;
    int16_t slaveVideoMode = 0;
    uint8_t reserved[18] = {};

    // The record as stored: 64 bytes.
    std::vector<uint8_t> toBytes() const;
    // A stored value of at most 64 bytes laid over a zeroed record; nothing
    // (defaults) for a longer value.
    static bool fromBytes(const std::vector<uint8_t>& bytes, SyncPortSettings& out);
};
#pragma pack(pop)
static_assert(sizeof(SyncPortSettings) == 64, "the sync settings record is 64 bytes");
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

} // namespace vokarin
