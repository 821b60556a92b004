/*
 * Checks the wording of the question asked before stimuli, trials or rules are deleted. Names and
 * counts of dependents go in and one finished sentence comes out, in Russian unless a translation
 * is set. The translation is shared by the whole process, so the test that sets one clears it
 * again at its end.
 */
#include "editor/delete_question.h"
#include "platform/string_table.h"

#include <gtest/gtest.h>

using namespace vokarin;

namespace {

TEST(DeleteQuestion, NamesWhatGoesAlong) {
    struct Case {
        std::vector<std::string> names;
        DeletionDependents dependents;
        const char* question;
    };
    // The counts are trials, then sequence lines, and a count of 0 drops its part. Numbers ending
    // in 1 take the singular except those ending in 11: 21 and 101 do, 11 and 111 do not. Two or
    // more names make the verb plural, and after five names the rest become "...". With no
    // dependents the text is empty, so there is nothing to ask.
    const Case cases[] = {
        {{"Image1"},
         {1, 32},
         "Image1 используется в 1 пробе и в 32 строках последовательности. Удалить их тоже?"},
        {{"TR2"}, {0, 1}, "TR2 используется в 1 строке последовательности. Удалить их тоже?"},
        {{"Pic"}, {21, 0}, "Pic используется в 21 пробе. Удалить их тоже?"},
        {{"Pic"},
         {11, 5},
         "Pic используется в 11 пробах и в 5 строках последовательности. "
         "Удалить их тоже?"},
        {{"A", "B"},
         {2, 101},
         "A, B используются в 2 пробах и в 101 строке последовательности. "
         "Удалить их тоже?"},
        {{"A", "B", "C", "D", "E", "F"},
         {0, 111},
         "A, B, C, D, E, ... используются в 111 строках последовательности. Удалить их тоже?"},
        {{"Alone"}, {0, 0}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dependentsQuestion(c.names, c.dependents), c.question) << c.question;
}

// The names are the protocol's Windows-1251 bytes; the question is UTF-8.
TEST(DeleteQuestion, NamesInTheCodePage) {
    EXPECT_EQ(dependentsQuestion({"\xD6\xE5\xEB\xFC"}, {1, 0}),
              "Цель используется в 1 пробе. Удалить их тоже?");
    // One rule is named, while several are only counted.
    EXPECT_EQ(deleteRulesQuestion({"\xD6\xE5\xEB\xFC"}), "Удалить правило \"Цель\"?");
    EXPECT_EQ(deleteRulesQuestion({"a", "b", "c"}), "Удалить выбранные правила (3)?");
}

// Every piece goes through the translation, the counts by the source text
// of their number's form.
TEST(DeleteQuestion, Translated) {
    setTextTranslation([](std::string_view builtin) {
        const std::string text(builtin);
        // The number 1 has a text of its own, apart from "%1 пробе". Russian uses the same form
        // for 1 and 21, but English needs "1 trial" and "21 trials".
        if (text == "1 пробе")
            return std::string("1 trial");
        if (text == "%1 пробе" || text == "%1 пробах")
            return std::string("%1 trials");
        if (text == "%1 строках последовательности")
            return std::string("%1 sequence lines");
        if (text == "%1 и в %2")
            return std::string("%1 and %2");
        if (text == "%1 используется в %2. Удалить их тоже?")
            return std::string("%1 is used by %2; delete them too?");
        // Texts without a translation here come back unchanged.
        return text;
    });
    EXPECT_EQ(dependentsQuestion({"Image1"}, {1, 32}),
              "Image1 is used by 1 trial and 32 sequence lines; delete them too?");
    EXPECT_EQ(dependentsQuestion({"Image1"}, {21, 0}),
              "Image1 is used by 21 trials; delete them too?");
    // An empty function restores the built-in texts; otherwise later tests in this process would
    // get the English ones.
    setTextTranslation({});
}

} // namespace
