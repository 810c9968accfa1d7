/*
 * Checks engine::text::ToUpper in both its forms, for UTF-8 text and for one code point. The text
 * rows run through one parameterised test that compares the whole result, so letters that must
 * stay as they are count as much as the mapped ones.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/text/CaseMapping.h"

namespace {

struct UpperCase {
    const char* name;
    const char* in;
    const char* out;
};
std::ostream& operator<<(std::ostream& os, const UpperCase& c) { return os << c.name; }

class ToUpperTest : public testing::TestWithParam<UpperCase> {};

TEST_P(ToUpperTest, MapsEveryLetterAndKeepsTheRest) {
    EXPECT_EQ(engine::text::ToUpper(GetParam().in), GetParam().out);
}

// In the InvalidBytes row the literals are split because b is a hex digit and would be read as
// part of the \xFF escape. The stray byte comes back as three bytes, and the b after it is still
// mapped.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToUpperTest,
    testing::Values(UpperCase{"Ascii", "Blue depot 42!", "BLUE DEPOT 42!"},
                    UpperCase{"LatinAccents", "café naïve", "CAFÉ NAÏVE"},
                    UpperCase{"LatinExtended", "łódź ǆ", "ŁÓDŹ Ǆ"},
                    UpperCase{"Greek", "σπίτι ς", "ΣΠΊΤΙ Σ"},
                    UpperCase{"Cyrillic", "склад ё", "СКЛАД Ё"},
                    UpperCase{"Armenian", "տուն", "ՏՈՒՆ"},
                    UpperCase{"Fullwidth", "ａｂｃ", "ＡＢＣ"},
                    UpperCase{"Deseret", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},
                    // No one-letter capital: the letter stays, the text keeps its length.
                    UpperCase{"SharpS", "straße", "STRAßE"},
                    UpperCase{"UncasedScripts", "مخزن 倉庫", "مخزن 倉庫"},
                    UpperCase{"AlreadyUpper", "CAFÉ", "CAFÉ"},
                    UpperCase{"Empty", "", ""},
                    UpperCase{"InvalidBytes", "a\xFF" "b", "A\xEF\xBF\xBD" "B"}),
    [](const testing::TestParamInfo<UpperCase>& info) { return std::string(info.param.name); });

TEST(UpperCaseOfOneCodePoint, MapsLettersOnly) {
    EXPECT_EQ(engine::text::ToUpper(U'é'), U'É');
    EXPECT_EQ(engine::text::ToUpper(U'z'), U'Z');
    EXPECT_EQ(engine::text::ToUpper(U'Z'), U'Z');
    EXPECT_EQ(engine::text::ToUpper(U'7'), U'7');
    // The highest code point of Unicode, the upper edge of the range, comes back unchanged.
    EXPECT_EQ(engine::text::ToUpper(char32_t{0x10FFFF}), char32_t{0x10FFFF});
}

}  // namespace
