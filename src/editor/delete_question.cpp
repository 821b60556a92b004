/*
 * Builds the text of the questions asked before a delete. dependentsQuestion() turns each count
 * into a phrase through countText(), joins the two phrases when both kinds are present, and puts
 * the result after the list of names. An empty string means that there is nothing to ask, and
 * deleteConfirmed() takes it as a yes.
 */
#include "editor/delete_question.h"

#include "platform/cp1251.h"
#include "platform/string_table.h"

namespace vokarin {
namespace {

constexpr size_t kNamesShown = 5;

// A count in the prepositional case: Russian puts the singular after every
// number ending in 1 but 11, so 1 and 21, 31, ... have texts of their own
// (the translation of the second one is plural).
struct CountTexts {
    const char* one;
    const char* endsInOne;
    const char* other;
};
constexpr CountTexts kTrialCount{"1 пробе", "%1 пробе", "%1 пробах"};
constexpr CountTexts kLineCount{"1 строке последовательности", "%1 строке последовательности",
                                "%1 строках последовательности"};

// The text for 1 has no placeholder. 21 takes endsInOne (21 % 10 is 1, 21 % 100 is not 11), while
// 11 and 111 take other.
std::string countText(const CountTexts& texts, int n) {
    const char* pattern = n == 1                         ? texts.one
                          : n % 10 == 1 && n % 100 != 11 ? texts.endsInOne
                                                         : texts.other;
    return formatString(translateText(pattern), std::to_string(n));
}

// Six names give five and ", ...", but exactly five give no dots. Names are converted here because
// the texts around them are already UTF-8.
std::string nameList(const std::vector<std::string>& names) {
    std::string list;
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        list += (i ? ", " : "") + cp1251ToUtf8(names[i]);
    if (names.size() > kNamesShown)
        list += ", ...";
    return list;
}

} // namespace

std::string dependentsQuestion(const std::vector<std::string>& names,
                               const DeletionDependents& dependents) {
    if (!dependents.any() || names.empty())
        return {};
    std::string along;
    if (dependents.trials > 0)
        along = countText(kTrialCount, dependents.trials);
    if (dependents.sequenceLines > 0) {
        const std::string lines = countText(kLineCount, dependents.sequenceLines);
        along = along.empty() ? lines : formatString(translateText("%1 и в %2"), along, lines);
    }
    // The verb agrees with the number of records being deleted, not with the number of dependents.
    const char* pattern = names.size() == 1 ? "%1 используется в %2. Удалить их тоже?"
                                            : "%1 используются в %2. Удалить их тоже?";
    return formatString(translateText(pattern), nameList(names), along);
}

std::string deleteRulesQuestion(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return formatString(translateText("Удалить правило \"%1\"?"), cp1251ToUtf8(names[0]));
    return formatString(translateText("Удалить выбранные правила (%1)?"),
                        std::to_string(names.size()));
}

} // namespace vokarin
