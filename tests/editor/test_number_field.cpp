/*
 * Checks that a number field's text is read as a whole: digits only, leading zeros allowed, up to
 * 2147483647. Signs, spaces, letters, an empty text or a larger number give no value.
 */
#include "ui/number_field.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

TEST(NumberField, DigitsOnlyUpToTheLargestInt) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},           {"007", 7},          {"2147483647", 2147483647},
        {"2147483648", {}}, {"99999999999", {}}, {"", {}},
        {"-1", {}},         {"1 2", {}},         {"+5", {}},
        {"12a", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumberField(c.text), c.value) << c.text;
}

} // namespace
} // namespace vokarin
