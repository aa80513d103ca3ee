// The numbers read from node names and designer lists.

#include "core/DesignerText.hpp"

#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(CoreDesignerText, NumberAfterAPrefix) {
    struct Case {
        const char* name;
        // How many characters to skip, not the text to match. A name shorter than this, such as
        // "zo" with 4, gives no number.
        std::size_t prefix;
        std::optional<int> number;
    };
    // All that follows the prefix must be digits: a sign, a blank or a trailing letter gives no
    // number, while a leading zero is fine. 2147483647 is the largest int, and one more gives
    // nothing instead of wrapping round.
    const Case cases[] = {
        {"zoom12", 4, 12},
        {"door7", 4, 7},
        {"Bg3", 2, 3},
        {"btn03", 3, 3},
        {"zoom", 4, {}},
        {"zoomX", 4, {}},
        {"zoom1a", 4, {}},
        {"zoom-1", 4, {}},
        {"zoom 1", 4, {}},
        {"zo", 4, {}},
        {"", 0, {}},
        {"zoom2147483647", 4, 2147483647},
        {"zoom2147483648", 4, {}},
        {"zoom99999999999999999999", 4, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignerText::number_after(c.name, c.prefix), c.number) << c.name;
}

TEST(CoreDesignerText, IntegersAsThePlatformReadsThem) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    // Unlike the numbers in names, these may have one sign and blanks around them, but no blank
    // inside, no hex and no decimal point.
    const Case cases[] = {
        {"17", 17},         {" 8", 8},
        {"8 ", 8},          {"-3", -3},
        {"+4", 4},          {"", {}},
        {" ", {}},          {"-", {}},
        {"1 2", {}},        {"0x10", {}},
        {"3.0", {}},        {"a1", {}},
        {"--1", {}},        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignerText::parse_int(c.text), c.number) << "\"" << c.text << "\"";
}

TEST(CoreDesignerText, CommaListsAreSplitWithoutTrimming) {
    using Pieces = std::vector<std::string_view>;
    // The blank stays in " 22". `parse_int` accepts leading blanks, so such a piece can still be
    // read as a number.
    EXPECT_EQ(DesignerText::split_commas("4,17, 22"), (Pieces{"4", "17", " 22"}));
    EXPECT_EQ(DesignerText::split_commas("5"), (Pieces{"5"}));
    EXPECT_EQ(DesignerText::split_commas(""), (Pieces{""}));
    // Three commas give four pieces. Empty pieces are kept, also at the end, so positions in the
    // list do not shift.
    EXPECT_EQ(DesignerText::split_commas("1,,2,"), (Pieces{"1", "", "2", ""}));
}

} // namespace
} // namespace core
