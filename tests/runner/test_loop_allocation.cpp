// The trial loop allocates nothing: every allocation made while a run is
// under way is stamped with the virtual time, and none may fall inside a
// trial's presentation (its start to its end).
#include "runner_fixture.h"

#include "devices/sync_marker.h"
#include "protocol/protocol_edit.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<const int64_t*> g_clock{nullptr}; // armed while set
constexpr size_t kMaxStamps = 1 << 16;
int64_t g_stamps[kMaxStamps];
std::atomic<size_t> g_stampCount{0};

void stamp() {
    if (const int64_t* clock = g_clock.load()) {
        const size_t i = g_stampCount.fetch_add(1);
        if (i < kMaxStamps)
            g_stamps[i] = *clock;
    }
}

} // namespace

// The replacements below pair malloc with free, as replaceable allocation
// functions may; GCC cannot see that the pairs match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    stamp();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace vokarin::test {
namespace {

using LoopAllocation = RunnerFixture;

TEST_F(LoopAllocation, NothingIsAllocatedWhileATrialIsPresented) {
    // Pictures of the screen's size (placed by a plain copy), a text in a
    // real font, a sound track, a tone, an impulse, codes at every entry and
    // the monitor marker.
    SyncMarkerSettings marker{};
    marker.position = 4;
    marker.size = 2;
    std::vector<uint8_t> bytes(64);
    std::memcpy(bytes.data(), &marker, 64);
    SettingsStore(settingsDir.path()).write("SynImage", "Vokarin", bytes);
    script.link.codeMode = 3;
    script.sounds["a.wav"] = deviceFormat();

    Protocol p;
    p.name = "Mixed";
    p.stimuli = {stimulus("Pic", StimulusKind::Image, "pic.bmp"),
                 stimulus("Snd", StimulusKind::Sound, "a.wav"),
                 stimulus("Tone", StimulusKind::Tone), stimulus("Imp", StimulusKind::Impulse),
                 stimulus("Txt", StimulusKind::Text, {}, 0)};
    TextItem text{};
    std::strcpy(text.name, "Txt");
    std::strcpy(text.lines[0], "+");
    text.width = text.height = 100;
    text.hAlign = text.vAlign = 2;
    p.fonts = {defaultTextFont()};
    p.textItems = {text};
    p.textsLoaded = true;
    p.trials = {trial(
        "A", 1500,
        {{0, 100, 200}, {1, 50, 0}, {2, 300, 0}, {3, 400, 20}, {0, 600, 100}, {4, 900, 100}})};
    for (int i = 0; i < 5; ++i)
        p.commands.push_back(trialCommand(0, i + 1, 500));
    install(p);

    ASSERT_EQ(init(), RunResult::Completed);
    g_stampCount = 0;
    g_clock = &factory.clock_.us;
    const RunResult result = runner->RunTest(0);
    g_clock = nullptr;
    ASSERT_EQ(result, RunResult::Completed);
    ASSERT_LT(g_stampCount.load(), kMaxStamps);
    ASSERT_GT(g_stampCount.load(), 0u); // the counter works: set-up allocates

    // The run clock started at virtual time 0; trial k starts at 500 + 2000 k.
    for (int k = 0; k < 5; ++k) {
        const int64_t start = (500 + 2000 * k) * 1000;
        const int64_t end = start + 1500 * 1000;
        for (size_t i = 0; i < g_stampCount.load(); ++i)
            EXPECT_FALSE(g_stamps[i] >= start && g_stamps[i] <= end)
                << "allocation at " << g_stamps[i] << " us in trial " << k;
    }
    EXPECT_EQ(records(EventKind::Stimulus).size(), 30u);
    EXPECT_EQ(journal.sent.size(), 30u);
    // Each trial drew both pictures, the text and the blank after each.
    EXPECT_EQ(journal.count("drawToHidden"), 5 * 3);
}

} // namespace
} // namespace vokarin::test
