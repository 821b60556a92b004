#include "protocol/stimulus_kind_table.h"
#include "protocol/vocabulary.h"

#include <gtest/gtest.h>

using namespace vokarin;

namespace {

// What the file format and the run give each kind: its keyword, the third
// word of its line, and what it drives.
struct KindCase {
    StimulusKind kind;
    const char* keyword;
    bool file;       // a file name is read and kept
    bool read;       // its line must have a third word
    bool number;     // the third word written is its number
    bool textItem;   // it owns a text item
    char output;     // 'v' display, 'a' sound, 'i' impulse, '-' none
    bool picture;    // a picture (what ShowPicture shows)
    bool toneRecord; // a .WPR lives beside its file
};

constexpr KindCase kKinds[] = {
    {StimulusKind::Tone, "Tone", true, true, false, false, '-', false, false},
    {StimulusKind::LeftLED, "LeftLED", false, false, false, false, '-', false, false},
    {StimulusKind::TopLED, "TopLED", false, false, false, false, '-', false, false},
    {StimulusKind::RightLED, "RightLED", false, false, false, false, '-', false, false},
    {StimulusKind::BottomLED, "BottomLED", false, false, false, false, '-', false, false},
    {StimulusKind::GreenLEDS, "GreenLEDS", false, false, false, false, '-', false, false},
    {StimulusKind::RedLEDS, "RedLEDS", false, false, false, false, '-', false, false},
    {StimulusKind::AllLEDS, "AllLEDS", false, false, false, false, '-', false, false},
    {StimulusKind::Sound, "Sound", true, true, false, false, 'a', false, true},
    {StimulusKind::Image, "Image", true, true, false, false, 'v', true, false},
    {StimulusKind::Impulse, "Impulse", false, false, true, false, 'i', false, false},
    {StimulusKind::Text, "Text", false, true, true, true, 'v', false, false},
};

char outputOf(StimulusKind kind) {
    return isVisual(kind) ? 'v' : isAudible(kind) ? 'a' : isImpulse(kind) ? 'i' : '-';
}

void expectAnswers(StimulusKind kind, const KindCase& expected) {
    EXPECT_EQ(stimulusKindTraits(kind).keyword, expected.keyword);
    EXPECT_EQ(namesFile(kind), expected.file);
    EXPECT_EQ(readsParameter(kind), expected.read);
    EXPECT_EQ(writesNumber(kind), expected.number);
    EXPECT_EQ(ownsTextItem(kind), expected.textItem);
    EXPECT_EQ(outputOf(kind), expected.output);
    EXPECT_EQ(isPicture(kind), expected.picture);
    EXPECT_EQ(hasToneRecord(kind), expected.toneRecord);
}

} // namespace

TEST(StimulusKindTable, EachKindAnswersAsItsFileLineAndItsRunDemand) {
    ASSERT_EQ(std::size(kKinds), kStimulusKindTable.size());
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.keyword);
        expectAnswers(c.kind, c);
        EXPECT_EQ(findStimulusKind(c.keyword), static_cast<int>(c.kind));
    }
}

// A value no kind has is answered as value 0, as its keyword is.
TEST(StimulusKindTable, AValueOutsideTheTableIsAnsweredAsATone) {
    for (int32_t value : {-1, kStimulusKindCount, 1000}) {
        SCOPED_TRACE(value);
        expectAnswers(static_cast<StimulusKind>(value), kKinds[0]);
    }
}
