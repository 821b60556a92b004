// Slave mode on arbitrary bytes from the recording program: the real slave
// loop on scripted devices and a virtual clock, with a program folder of two
// tests (one of two trials with a pause between). Whatever arrives, slave
// mode must end (the scripted input gives Escape once the link falls
// silent) without a fault.
//
// Input: the first two bytes are the slave-mode video mode (little-endian),
// then groups of one head byte and its bytes: the head's low four bits are
// how many bytes follow, its high four bits how long after the group before
// they arrive, in steps of 40 ms.
#include "devices/bitmap_bmp.h"
#include "fuzz_support.h"
#include "runner/scripted_devices.h"
#include "runner/task_runner.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

using namespace vokarin;

namespace {

constexpr int64_t kStepUs = 40 * 1000;
constexpr int kMaxGroups = 48;

Trial pictureTrial() {
    Trial t;
    t.name = "T";
    t.duration = 300;
    t.slots[0] = TrialStimulus{0, 50, 100};
    t.slotCount = 1;
    return t;
}

Protocol pictureTest(const char* name, bool withPause) {
    Protocol p;
    p.name = name;
    Stimulus s;
    s.name = "Pic";
    s.kind = StimulusKind::Image;
    s.file = "pic.bmp";
    p.stimuli = {s};
    p.trials = {pictureTrial()};
    const Command trial{CommandType::Trial, 0, 7, 200};
    p.commands = {trial, Command{CommandType::Wait, 0, 0, 100}, trial};
    if (withPause)
        p.commands.insert(p.commands.begin() + 1, Command{CommandType::Pause, 0, 0, 0});
    return p;
}

// The program folder: VOKARIN.CFG naming T1 and T2, each with its picture.
struct ProgramFolder {
    ProgramFolder() {
        const std::string home = fuzz::scratch().path();
        std::string list;
        for (auto& [folder, protocol] : protocols) {
            protocol.workingFolder = folder;
            list += "\"" + protocol.name + "\" TEST.PRO " + folder + "\r\n";
            std::filesystem::create_directories(home + folder);
            auto picture = Bitmap::make(640, 480, Colour{127, 127, 127});
            if (!picture || !writeBmp24(*picture, home + folder + "/pic.bmp"))
                std::abort();
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(list.data());
        if (!fuzz::writeScratchFile(home + "VOKARIN.CFG", bytes, list.size()))
            std::abort();
    }
    std::map<std::string, Protocol> protocols = {{"T1", pictureTest("Paused", true)},
                                                 {"T2", pictureTest("Plain", false)}};
};

void scriptBytes(test::Script& script, const uint8_t* data, size_t size) {
    if (size >= 2)
        script.link.slaveVideoMode = static_cast<int16_t>(data[0] | data[1] << 8);
    int64_t at = 0;
    int groups = 0;
    for (size_t i = 2; i < size && groups < kMaxGroups; ++groups) {
        const uint8_t head = data[i++];
        at += (head >> 4) * kStepUs;
        const size_t count = std::min<size_t>(head & 0x0F, size - i);
        script.incoming.push_back(
            test::ScriptedBytes{std::vector<uint8_t>(data + i, data + i + count), at, 0});
        i += count;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ProgramFolder folder;
    test::Script script;
    test::Journal journal;
    scriptBytes(script, data, size);
    test::ScriptedFactory factory(script, journal, fuzz::scratch().file("config"));
    CTaskRunner runner(factory, [](const std::string&, const TestEntry& entry, Protocol& out) {
        const auto it = folder.protocols.find(entry.folder);
        if (it == folder.protocols.end())
            return false;
        out = it->second;
        return true;
    });
    if (runner.Init(fuzz::scratch().path(), "VOKARIN.CFG") == RunResult::Completed)
        (void)runner.SlaveLoop();
    runner.Release();
    return 0;
}
