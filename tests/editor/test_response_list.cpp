/*
 * Checks the response rules as the dialog and the list show them. Typed labels are parsed into a
 * fixed array with a count, a RuleInput is applied to a ResponseRule, and the rule is turned back
 * into column texts or into a new input. The codes behind the buttons and the stimulus numbering
 * must survive this round trip, and checkRuleInput names the reason when an input is refused.
 */
#include "editor/response_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace vokarin {
namespace {

// Copies the first labelCount entries, because the rest of the array holds no parsed labels.
std::vector<int> labelsOf(const char* text) {
    ResponseRule rule;
    parseRuleLabels(text, rule);
    return {rule.labels.begin(), rule.labels.begin() + rule.labelCount};
}

TEST(RuleLabels, ReadAsTheFilesTokens) {
    struct Case {
        const char* text;
        std::vector<int> labels;
    };
    // Repeated separators give no empty label, and a semicolon ends the list. A word without
    // leading digits reads as 0. Values wrap to signed 16 bits: 65543 - 65536 = 7, and 40000
    // becomes -25536.
    const Case cases[] = {
        {"1 2 3", {1, 2, 3}}, {"1,2,,3", {1, 2, 3}},      {" 4\t5 ; 6 7", {4, 5}},
        {"8 ;9", {8}},        {"word 5 -x", {0, 5, 0}},   {"12abc +7", {12, 7}},
        {"65543", {7}},       {"40000", {40000 - 65536}}, {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelsOf(c.text), c.labels) << c.text;
}

TEST(RuleLabels, AtMost64AndAtMost255Characters) {
    std::string many;
    // The text is 9 * 2 + 61 * 3 = 201 characters long, under the limit of 255, so it is the limit
    // of 64 labels that cuts it.
    for (int i = 1; i <= 70; ++i)
        many += std::to_string(i) + " ";
    EXPECT_EQ(labelsOf(many.c_str()).size(), 64u);
    // After 250 spaces five more characters fit into 255, so the number is cut to 12345.
    std::string longText(250, ' ');
    longText += "123456789";
    EXPECT_EQ(labelsOf(longText.c_str()), (std::vector<int>{12345}));
    ResponseRule rule;
    parseRuleLabels("3 -2 9", rule);
    EXPECT_EQ(ruleLabelsText(rule), " 3 -2 9");
}

TEST(RuleTexts, ColumnsShowKeywordsAndDisplayNames) {
    ResponseRule rule;
    applyRuleInput(RuleInput{}, rule);
    EXPECT_EQ(ruleCellText(rule, 4), "None []");
    RuleInput input;
    input.name = "Go, now";
    input.labels = "1 2";
    // The index counts from zero, while the column shows the stimulus number from one: 2 gives
    // "3".
    input.stimulusIndex = 2;
    input.firstType = 1;
    input.firstButton = 1;
    input.secondType = 2;
    input.secondButton = 22;
    applyRuleInput(input, rule);
    const char* columns[] = {
        "Go, now", "3", "100 ms", "1000 ms", "Press [KBD_SPACE]", "Skip [MOUSE_RIGHT]", " 1 2"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(ruleCellText(rule, c), columns[c]) << c;
    EXPECT_EQ(rule.firstKey, 32);
    EXPECT_EQ(rule.secondKey, 257);
}

TEST(RuleInputs, PreloadShowsAnUnknownCodeAsNone) {
    ResponseRule rule;
    rule.firstKey = 65; // not a button of the dialog
    rule.secondKey = 106;
    rule.stimulusNumber = 4;
    rule.labelCount = 1;
    rule.labels[0] = 5;
    const RuleInput input = ruleInputOf(rule);
    EXPECT_EQ(input.firstButton, 0);
    EXPECT_EQ(input.secondButton, 18);
    EXPECT_EQ(input.stimulusIndex, 3);
    EXPECT_EQ(input.labels, " 5");
    applyRuleInput(input, rule);
    // Applying the preloaded input writes None over the unknown code 65, while the known code 106
    // comes back unchanged.
    EXPECT_EQ(rule.firstKey, 0);
    EXPECT_EQ(rule.secondKey, 106);
}

TEST(RuleInputs, RefusesWhatTheFileCannotHold) {
    struct Case {
        const char* name;
        const char* labels;
        int32_t min, max;
        RuleRefusal expected;
    };
    // The label 40000 is refused as negative because it is judged after wrapping to 16 bits. "; 1"
    // counts as no labels, since nothing stands before the semicolon.
    const Case cases[] = {
        {"ok", "1", 100, 1000, RuleRefusal::None},
        {"with, comma", "1", 100, 1000, RuleRefusal::None},
        {";x", "1", 100, 1000, RuleRefusal::BadName},
        {"a\"b", "1", 100, 1000, RuleRefusal::BadName},
        {"ok", "", 100, 1000, RuleRefusal::NoLabels},
        {"ok", "; 1", 100, 1000, RuleRefusal::NoLabels},
        {"ok", "1 40000", 100, 1000, RuleRefusal::NegativeLabel},
        {"ok", "1 -1", 100, 1000, RuleRefusal::NegativeLabel},
        {"ok", "1", 0, 1000, RuleRefusal::ZeroMinLatency},
        {"ok", "1", 10, 0, RuleRefusal::ZeroMaxLatency},
    };
    for (const Case& c : cases) {
        RuleInput input;
        input.name = c.name;
        input.labels = c.labels;
        input.minLatency = c.min;
        input.maxLatency = c.max;
        EXPECT_EQ(checkRuleInput(input), c.expected) << c.name << " / " << c.labels;
    }
}

} // namespace
} // namespace vokarin
