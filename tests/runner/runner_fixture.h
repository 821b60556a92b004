// A program folder with a test list, protocols built in code, and a runner
// on scripted devices.
#pragma once

#include "runner/task_runner.h"
#include "scripted_devices.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace vokarin::test {

// Protocol building blocks.
inline Stimulus stimulus(const std::string& name, StimulusKind kind, const std::string& file = {},
                         int32_t codeOrText = 0) {
    Stimulus s;
    s.name = name;
    s.kind = kind;
    s.file = file;
    s.codeOrTextIndex = codeOrText;
    return s;
}

// A trial of `duration` ms with entries {stimulus, start, duration}.
inline Trial trial(const std::string& name, int32_t duration,
                   std::initializer_list<TrialStimulus> entries) {
    Trial t;
    t.name = name;
    t.duration = duration;
    for (const TrialStimulus& e : entries)
        t.slots[static_cast<size_t>(t.slotCount++)] = e;
    return t;
}

inline Command trialCommand(int32_t trialIndex, int32_t label, int32_t interval) {
    return Command{CommandType::Trial, trialIndex, label, interval};
}

// The smallest test: one picture shown from 100 to 300 ms of a 500 ms trial,
// run `repeats` times with `interval` ms between.
inline Protocol pictureTest(int repeats = 1, int32_t interval = 500) {
    Protocol p;
    p.name = "Picture";
    p.stimuli = {stimulus("Pic", StimulusKind::Image, "pic.bmp")};
    p.trials = {trial("T", 500, {{0, 100, 200}})};
    for (int i = 0; i < repeats; ++i)
        p.commands.push_back(trialCommand(0, 7, interval));
    return p;
}

// One trial of `duration` ms with one entry {0, start, length} of a stimulus
// of `kind`, run once.
inline Protocol oneEntryTest(StimulusKind kind, const std::string& file, int32_t duration,
                             int32_t start, int32_t length) {
    Protocol p;
    p.name = "One";
    p.stimuli = {stimulus("S", kind, file)};
    p.trials = {trial("T", duration, {{0, start, length}})};
    p.commands = {trialCommand(0, 1, 100)};
    return p;
}

// A BMP file of width x height, 24 bits, grey.
inline std::string bmpBytes(uint32_t width = 2, uint32_t height = 2) {
    const uint32_t row = (width * 3 + 3) / 4 * 4;
    std::string b = "BM";
    auto put32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&b](uint16_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8));
    };
    put32(14 + 40 + row * height);
    put32(0);
    put32(14 + 40);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(24);
    put32(0);
    put32(row * height);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    b.append(row * height, '\x7f');
    return b;
}

class RunnerFixture : public ::testing::Test {
  protected:
    RunnerFixture() : factory(script, journal, settingsDir.path()) {}

    // Installs protocols as tests 1..n of VOKARIN.CFG, each in its folder.
    void install(std::vector<Protocol> protocols) {
        std::string list;
        for (size_t i = 0; i < protocols.size(); ++i) {
            const std::string folder = "T" + std::to_string(i + 1);
            list += "\"" + protocols[i].name + "\" TEST.PRO " + folder + "\r\n";
            home.write(folder + "/pic.bmp", bmpBytes(640, 480)); // the default mode's size
            protocols[i].workingFolder = folder;
            installed[folder] = protocols[i];
        }
        home.write("VOKARIN.CFG", list);
    }
    void install(Protocol protocol) { install(std::vector<Protocol>{std::move(protocol)}); }

    // Starts a case of a table afresh.
    void reset() {
        script = Script{};
        journal = Journal{};
        factory.clock_.us = 0;
    }

    // Makes the runner and calls Init.
    RunResult init() {
        runner = std::make_unique<CTaskRunner>(
            factory, [this](const std::string&, const TestEntry& entry, Protocol& out) {
                const auto it = installed.find(entry.folder);
                if (it == installed.end())
                    return false;
                out = it->second;
                return true;
            });
        return runner->Init(home.path() + "/", "VOKARIN.CFG");
    }
    // Init and RunTest(index).
    RunResult run(int index = 0) {
        const RunResult r = init();
        return r == RunResult::Completed ? runner->RunTest(index) : r;
    }

    // Input events at run-clock ms (the run clock starts at virtual time 0
    // when nothing polled before the run).
    void press(int64_t ms, int code) { script.events.push_back({ms * 1000, code}); }

    // The log's records of one kind, unpacked (the packed record's fields
    // cannot be bound to references).
    struct Record {
        int32_t time;
        int32_t code;
        int32_t entry;
        int32_t trial;
    };
    std::vector<Record> records(EventKind kind) const {
        std::vector<Record> out;
        for (const EventRecord& r : runner->protocol()->eventLog.records())
            if (r.kind == static_cast<int16_t>(kind))
                out.push_back(Record{r.time, r.code, r.entry, r.trial});
        return out;
    }

    TempDir home;
    TempDir settingsDir;
    Script script;
    Journal journal;
    ScriptedFactory factory;
    std::map<std::string, Protocol> installed;
    std::unique_ptr<CTaskRunner> runner;
};

} // namespace vokarin::test
