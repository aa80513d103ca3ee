/*
 * Checks how printable readies text for messages: control bytes, backslashes and bytes that are
 * not valid UTF-8 become \xNN, whole UTF-8 characters stay, and longer text is cut at the limit
 * and ends in dots.
 */
#include "app/Printable.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

struct Case {
    std::string text;
    std::size_t limit;
    std::string shown;
};

class PrintableText : public ::testing::TestWithParam<Case> {};

TEST_P(PrintableText, EscapesAndCuts) {
    EXPECT_EQ(printable(GetParam().text, GetParam().limit), GetParam().shown);
}

// "cut" ends two bytes into a three-byte character, so both are escaped. "exactly" fills its limit
// of 7 and gets no dots.
INSTANTIATE_TEST_SUITE_P(Texts, PrintableText,
                         ::testing::Values(Case{"Bg1/zoom3", 80, "Bg1/zoom3"},
                                           Case{"a\x1b[2Jb\n", 80, "a\\x1b[2Jb\\x0a"},
                                           Case{"back\\slash", 80, "back\\x5cslash"},
                                           Case{"caf\xc3\xa9 \xd0\xb4\xd0\xbe\xd0\xbc", 80,
                                                "caf\xc3\xa9 \xd0\xb4\xd0\xbe\xd0\xbc"},
                                           Case{"bad \xc3 lone \xff", 80, "bad \\xc3 lone \\xff"},
                                           Case{"cut \xe2\x82", 80, "cut \\xe2\\x82"},
                                           Case{std::string(10'000'000, 'x'), 10, "xxxxxxxxxx..."},
                                           Case{"exactly", 7, "exactly"}));

} // namespace
} // namespace app
