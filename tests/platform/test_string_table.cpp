/*
 * Checks the built-in texts and the filling of their placeholders. loadString() gives Windows-1251
 * bytes and loadStringUtf8() the same text as UTF-8, so expected texts are converted wherever the
 * two meet.
 */
#include "platform/cp1251.h"
#include "platform/string_table.h"

#include <gtest/gtest.h>

using namespace vokarin;

TEST(StringTable, TextsStandAsWrittenInWindows1251) {
    EXPECT_EQ(cp1251ToUtf8(loadString(ProtocolSyntaxError)), "Синтаксическая ошибка в строке %1!");
    EXPECT_EQ(loadString(ProtocolSyntaxError), utf8ToCp1251("Синтаксическая ошибка в строке %1!"));
    EXPECT_EQ(loadStringUtf8(ProtocolBadParameter), "Некоррекстный параметр %1 в строке %2!");
    EXPECT_EQ(
        loadStringUtf8(CannotReadFile),
        "Не могу прочитать файл %1\nЭтот файл не существует или его формат не поддерживается");
    EXPECT_EQ(loadStringUtf8(ReportSubjectLine), "Имя: %s\nДата рождения: %s Пол: \"%s\"\n");
    EXPECT_EQ(loadStringUtf8(153), "640 x 480 - High Color (16 bit)");
    EXPECT_EQ(loadStringUtf8(TextGridLine8), "Линия 8");
    // An id with no text gives an empty string.
    EXPECT_EQ(loadString(4242), "");
}

TEST(StringTable, FormatFillsBothPlaceholders) {
    EXPECT_EQ(formatString("p %1 l %2!", "9", "12"), "p 9 l 12!");
    // Each occurrence of a placeholder is filled, not just the first.
    EXPECT_EQ(formatString("%1%1", "x"), "xx");
    // A percent sign with no placeholder digit after it is copied as it is.
    EXPECT_EQ(formatString("100%", "x"), "100%");
    EXPECT_EQ(cp1251ToUtf8(formatStringId(ProtocolTooManyStimuli, "3")),
              "Слишком много стимулов в пробе (строка 3)!");
}
