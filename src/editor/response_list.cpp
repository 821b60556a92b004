/*
 * Converts response rules between three forms: the ResponseRule of the protocol, the RuleInput of
 * the dialog, and the texts of the rule list. ruleInputOf() and applyRuleInput() are the two
 * directions, and key codes pass through kResponseButtons as list positions. Labels travel as
 * text, written by ruleLabelsText() and read by parseRuleLabels(). checkRuleInput() uses that same
 * parser and the same name cut, so it judges what applyRuleInput() would store; it is meant to run
 * first, because applying refuses nothing.
 */
#include "editor/response_list.h"

#include "protocol/protocol_edit.h"
#include "protocol/token_scanner.h"
#include "protocol/vocabulary.h"

namespace vokarin {

// Entry 0 must stay the "no button" entry, since the lookups below fall back to index or code 0.
// The codes are not in ascending order (106 comes after 111), so a code has to be searched for.
const std::array<ResponseButton, kResponseButtonCount> kResponseButtons = {{
    {"Нет", 0, ""},
    {"Пробел", 32, "KBD_SPACE"},
    {"Стрелка влево", 37, "KBD_LEFT"},
    {"Стрелка вверх", 38, "KBD_UP"},
    {"Стрелка вправо", 39, "KBD_RIGHT"},
    {"Стрелка вниз", 40, "KBD_DOWN"},
    {"Numeric Kbd 0", 96, "KBD_NUMPAD0"},
    {"Numeric Kbd 1", 97, "KBD_NUMPAD1"},
    {"Numeric Kbd 2", 98, "KBD_NUMPAD2"},
    {"Numeric Kbd 3", 99, "KBD_NUMPAD3"},
    {"Numeric Kbd 4", 100, "KBD_NUMPAD4"},
    {"Numeric Kbd 5", 101, "KBD_NUMPAD5"},
    {"Numeric Kbd 6", 102, "KBD_NUMPAD6"},
    {"Numeric Kbd 7", 103, "KBD_NUMPAD7"},
    {"Numeric Kbd 8", 104, "KBD_NUMPAD8"},
    {"Numeric Kbd 9", 105, "KBD_NUMPAD9"},
    {"Numeric Kbd Period", 110, "KBD_DECIMAL"},
    {"Numeric Kbd /", 111, "KBD_DIVIDE"},
    {"Numeric Kbd *", 106, "KBD_MULTIPLY"},
    {"Numeric Kbd -", 109, "KBD_SUBTRACT"},
    {"Numeric Kbd +", 107, "KBD_ADD"},
    {"Левая кнопка", 256, "MOUSE_LEFT"},
    {"Правая кнопка", 257, "MOUSE_RIGHT"},
}};

// Code 37 gives index 2, while a code not in the table, such as 65, gives 0.
int responseButtonIndex(int32_t code) {
    for (int i = 0; i < kResponseButtonCount; ++i)
        if (kResponseButtons[i].code == code)
            return i;
    return 0;
}

// Replaces the rule's labels entirely and leaves its other fields alone.
void parseRuleLabels(std::string_view text, ResponseRule& rule) {
    // The cut is made before scanning, so a token that crosses the limit is read from its
    // remaining characters.
    TokenScanner scanner(text.substr(0, kLabelsTextMax));
    rule.labels.fill(0);
    rule.labelCount = 0;
    std::string word;
    // The count is tested first, which stops reading at the full array and keeps the index below
    // in range.
    while (rule.labelCount < kMaxRuleLabels && scanner.nextWord(word)) {
        if (word[0] == ';')
            break;
        // Going through uint16_t keeps the low 16 bits: 65537 becomes 1 and 40000 becomes -25536.
        rule.labels[rule.labelCount++] =
            static_cast<int16_t>(static_cast<uint16_t>(TokenScanner::toNumber(word)));
    }
}

// Labels 1, 2 and 3 give " 1 2 3". The leading blank does no harm when the text is parsed again,
// and no labels give an empty text.
std::string ruleLabelsText(const ResponseRule& rule) {
    std::string text;
    for (int i = 0; i < rule.labelCount && i < kMaxRuleLabels; ++i)
        text += ' ' + std::to_string(rule.labels[i]);
    return text;
}

namespace {

// A key code outside the table is shown with the display name of entry 0, which is empty, so the
// brackets hold nothing.
std::string answerText(ResponseType type, int32_t code) {
    return std::string(responseTypeKeyword(type)) + " [" +
           kResponseButtons[responseButtonIndex(code)].displayName + "]";
}

// The range test comes before the cast, so no ResponseType is made from a position the lists do
// not have.
ResponseType typeOfIndex(int index) {
    return index >= 0 && index < kResponseTypeCount ? static_cast<ResponseType>(index)
                                                    : ResponseType::None;
}

int indexOfType(ResponseType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kResponseTypeCount ? index : 0;
}

int buttonCode(int index) {
    return index >= 0 && index < kResponseButtonCount ? kResponseButtons[index].code : 0;
}

} // namespace

std::string ruleCellText(const ResponseRule& rule, int column) {
    switch (column) {
    case 0:
        return rule.name;
    case 1:
        return std::to_string(rule.stimulusNumber);
    case 2:
        return std::to_string(rule.minLatency) + " ms";
    case 3:
        return std::to_string(rule.maxLatency) + " ms";
    case 4:
        return answerText(rule.firstResponse, rule.firstKey);
    case 5:
        return answerText(rule.secondResponse, rule.secondKey);
    case 6:
        return ruleLabelsText(rule);
    default:
        return {};
    }
}

// Values the dialog lists cannot show fall back to position 0: a stimulus number outside 1 to
// kMaxTrialSlots opens as the first stimulus, and an unlisted key as no button.
RuleInput ruleInputOf(const ResponseRule& rule) {
    RuleInput input;
    input.name = rule.name;
    input.labels = ruleLabelsText(rule);
    input.stimulusIndex = rule.stimulusNumber >= 1 && rule.stimulusNumber <= kMaxTrialSlots
                              ? rule.stimulusNumber - 1
                              : 0;
    input.minLatency = rule.minLatency;
    input.maxLatency = rule.maxLatency;
    input.firstType = indexOfType(rule.firstResponse);
    input.firstButton = responseButtonIndex(rule.firstKey);
    input.secondType = indexOfType(rule.secondResponse);
    input.secondButton = responseButtonIndex(rule.secondKey);
    return input;
}

// Undoes the index shifts of ruleInputOf(): stimulusIndex 2 becomes stimulus number 3, and button
// index 2 becomes key code 37.
void applyRuleInput(const RuleInput& input, ResponseRule& rule) {
    rule.name = cutTo(input.name, kRuleNameMax);
    rule.stimulusNumber = input.stimulusIndex + 1;
    rule.firstKey = buttonCode(input.firstButton);
    rule.firstResponse = typeOfIndex(input.firstType);
    rule.secondKey = buttonCode(input.secondButton);
    rule.secondResponse = typeOfIndex(input.secondType);
    rule.minLatency = input.minLatency;
    rule.maxLatency = input.maxLatency;
    parseRuleLabels(input.labels, rule);
}

RuleRefusal checkRuleInput(const RuleInput& input) {
    // Cut as in applyRuleInput(), so a quote beyond the kept length is not held against the name.
    // An empty name passes.
    const std::string name = cutTo(input.name, kRuleNameMax);
    if ((!name.empty() && name[0] == ';') || name.find('"') != std::string::npos)
        return RuleRefusal::BadName;
    // A scratch rule receives the labels, so they are judged after the count limit and the 16-bit
    // wrap have been applied.
    ResponseRule rule;
    parseRuleLabels(input.labels, rule);
    if (rule.labelCount == 0)
        return RuleRefusal::NoLabels;
    for (int i = 0; i < rule.labelCount; ++i)
        if (rule.labels[i] < 0)
            return RuleRefusal::NegativeLabel;
    // Only 0 is refused here; the two latencies are not compared with each other.
    if (input.minLatency == 0)
        return RuleRefusal::ZeroMinLatency;
    if (input.maxLatency == 0)
        return RuleRefusal::ZeroMaxLatency;
    return RuleRefusal::None;
}

} // namespace vokarin
