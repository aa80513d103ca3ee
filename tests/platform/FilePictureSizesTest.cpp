// Picture sizes read from the files themselves: PNG headers, SVG root attributes or their
// viewBox, and nothing for what cannot be read.

#include "platform/FilePictureSizes.hpp"

#include "support/TestFolder.hpp"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    const char* file;
    // Written to disk by the first test and passed straight to the reader by the second, where the
    // name only labels the case.
    std::string bytes;
    int width; // 0: no size
    int height;
};

// Builds the first 29 bytes of a PNG: an 8-byte signature, the length and type of the IHDR chunk,
// width and height, then 5 zero bytes. Both sizes are written with the highest byte first, so 300
// becomes 00 00 01 2c.
std::string png_head(unsigned width, unsigned height) {
    std::string head = "\x89PNG\r\n\x1a\n";
    // The length of 8 is needed because the literal starts with zero bytes; without it the string
    // would end at once and be empty.
    head += std::string("\0\0\0\x0dIHDR", 8);
    for (const unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            head += static_cast<char>((v >> shift) & 0xff);
    return head + std::string(5, '\0');
}

TEST(PlatformPictureSizes, ReadTheFilesOwnSizeOrNothing) {
    // 45.5 is cut to 45, not rounded up. In d.svg the numbers belong to the inner rect, so the
    // root has no size, and f.bmp holds valid PNG bytes but its ending rules it out.
    const SizeCase cases[] = {
        {"a.png", png_head(300, 2), 300, 2},
        {"b.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="256px" height="128"><g/></svg>)", 256,
         128},
        {"c.svg", R"(<?xml version="1.0"?><svg viewBox="0 0 90 45.5"></svg>)", 90, 45},
        {"d.svg", "<svg><rect width=\"5\" height=\"5\"/></svg>", 0, 0},
        {"e.png", "not a picture at all", 0, 0},
        {"f.bmp", png_head(4, 4), 0, 0},
    };
    const auto folder = testing_support::fresh_test_folder("fw_pictures");
    platform::FilePictureSizes sizes;
    EXPECT_FALSE(sizes.pixel_size("a.png")) << "no folder yet";
    sizes.set_folder(folder);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Binary mode keeps the line-end bytes of the PNG signature unchanged on Windows. The
        // temporary stream closes here, before the size is read.
        std::ofstream(folder / c.file, std::ios::binary) << c.bytes;
        const auto size = sizes.pixel_size(c.file);
        ASSERT_EQ(size.has_value(), c.width != 0);
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
    }
    EXPECT_FALSE(sizes.pixel_size("missing.svg"));
}

// Fetched pictures have no file name: the PNG signature tells the formats apart.
TEST(PlatformPictureSizes, EncodedBytesTellTheirOwnSize) {
    // The cut-off PNG keeps its full signature but ends after 12 bytes, before the width. A width
    // of 0 counts as no size even though the height is 5.
    const SizeCase cases[] = {
        {"png", png_head(300, 2), 300, 2},
        {"svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"/>)", 64, 32},
        {"svg by its view box", R"(<svg viewBox="0 0 90 45"></svg>)", 90, 45},
        {"png of no width", png_head(0, 5), 0, 0},
        {"cut-off png", png_head(300, 2).substr(0, 12), 0, 0},
        {"neither", "not a picture at all", 0, 0},
        {"nothing", "", 0, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.file);
        const auto size = platform::FilePictureSizes::size_of_encoded(c.bytes);
        ASSERT_EQ(size.has_value(), c.width != 0);
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
    }
}

} // namespace
