/*
 * Describes each stimulus kind in one table row: its keyword, the parameter it takes, where it is
 * output and what content it has. The functions below answer questions about a kind from its row
 * instead of listing kinds themselves, so a new kind needs a row and no change to them.
 */
#include "protocol/stimulus_kind_table.h"

#include <algorithm>

namespace vokarin {

namespace {
using P = StimulusParameter;
using O = StimulusOutput;
using C = StimulusContent;
} // namespace

// The row number is the numeric value of StimulusKind, so the rows must keep the enum's order. The
// assertion below catches a missing row but not two swapped ones.
constexpr std::array<StimulusKindTraits, kStimulusKindCount> kStimulusKindTable = {{
    {"Tone", P::File, O::None, C::None},
    {"LeftLED", P::None, O::None, C::None},
    {"TopLED", P::None, O::None, C::None},
    {"RightLED", P::None, O::None, C::None},
    {"BottomLED", P::None, O::None, C::None},
    {"GreenLEDS", P::None, O::None, C::None},
    {"RedLEDS", P::None, O::None, C::None},
    {"AllLEDS", P::None, O::None, C::None},
    {"Sound", P::File, O::Sound, C::Wave},
    {"Image", P::File, O::Display, C::Picture},
    {"Impulse", P::ImpulseCode, O::Impulse, C::None},
    {"Text", P::TextItem, O::Display, C::TextPage},
}};
// A raised count without its entry would leave a kind without a keyword.
static_assert(std::ranges::none_of(kStimulusKindTable,
                                   [](const StimulusKindTraits& k) { return k.keyword.empty(); }));

const StimulusKindTraits& stimulusKindTraits(StimulusKind kind) {
    // A negative value becomes a huge size_t, so the single comparison covers both ends; a value
    // outside the table gets row 0, Tone.
    const auto index = static_cast<size_t>(kind);
    return kStimulusKindTable[index < kStimulusKindTable.size() ? index : 0];
}

bool namesFile(StimulusKind kind) {
    return stimulusKindTraits(kind).parameter == P::File;
}

// Impulse is left out here although writesNumber includes it; Text is in both.
bool readsParameter(StimulusKind kind) {
    const P parameter = stimulusKindTraits(kind).parameter;
    return parameter == P::File || parameter == P::TextItem;
}

// Chooses between number and file name when writeStimuli writes a stimulus.
bool writesNumber(StimulusKind kind) {
    const P parameter = stimulusKindTraits(kind).parameter;
    return parameter == P::ImpulseCode || parameter == P::TextItem;
}

bool ownsTextItem(StimulusKind kind) {
    return stimulusKindTraits(kind).parameter == P::TextItem;
}

bool isVisual(StimulusKind kind) {
    return stimulusKindTraits(kind).output == O::Display;
}

bool isAudible(StimulusKind kind) {
    return stimulusKindTraits(kind).output == O::Sound;
}

bool isImpulse(StimulusKind kind) {
    return stimulusKindTraits(kind).output == O::Impulse;
}

bool isPicture(StimulusKind kind) {
    return contentOf(kind) == C::Picture;
}

// True for Sound but not for Tone: the test is for wave content, and the Tone row has none
// although it takes a file.
bool hasToneRecord(StimulusKind kind) {
    return contentOf(kind) == C::Wave;
}

} // namespace vokarin
