// The response page's operations: the rule dialog's button list and answer
// types, the labels text read and written, the list's texts, and the values a
// rule must have for its protocol to read back.
#pragma once

#include "protocol/protocol.h"

#include <array>
#include <string>
#include <string_view>

namespace vokarin {

constexpr int kResponseButtonCount = 23;
constexpr size_t kLabelsTextMax = 255;

struct ResponseButton {
    const char* dialogText; // UTF-8, translated where shown
    int32_t code;           // the stored key code
    const char* displayName;
};
extern const std::array<ResponseButton, kResponseButtonCount> kResponseButtons;

// The button list index of a stored key code; 0 ("Нет") when it is none of
// them.
int responseButtonIndex(int32_t code);

// The labels text read as the protocol file's tokens: at most 255 characters;
// blanks and commas separate; a token beginning with ";" ends the list; each
// token read as atoi does and kept in 16 bits; at most 64 labels.
void parseRuleLabels(std::string_view text, ResponseRule& rule);
// " %d" for each label in order.
std::string ruleLabelsText(const ResponseRule& rule);

// The text of a rule's column: 0 name, 1 stimulus number, 2 and 3 "%d ms"
// latencies, 4 and 5 "%s [%s]" type keyword and button display name, 6 labels.
std::string ruleCellText(const ResponseRule& rule, int column);

// What the rule dialog holds.
struct RuleInput {
    std::string name;
    std::string labels;
    int stimulusIndex = 0; // 0..7, the stimulus number less 1
    int32_t minLatency = 100;
    int32_t maxLatency = 1000;
    int firstType = 0;
    int firstButton = 0; // kResponseButtons index
    int secondType = 0;
    int secondButton = 0;
};

RuleInput ruleInputOf(const ResponseRule& rule);
// Overwrites every field of `rule` from the dialog (name cut to 15).
void applyRuleInput(const RuleInput& input, ResponseRule& rule);

// The first value a protocol file cannot hold, so that the dialog refuses it
// and names its field.
enum class RuleRefusal {
    None,
    BadName,        // begins with ";" or holds a quote
    NoLabels,       // the labels text gives no label
    NegativeLabel,  // a label's 16 bits read negative
    ZeroMinLatency, // a latency of 0
    ZeroMaxLatency,
};
RuleRefusal checkRuleInput(const RuleInput& input);

} // namespace vokarin
