/*
 * Loads SVG files through SvgLoader and compares single pixels of the surface with the colours
 * expected there. The parameterised cases put a fragment of SVG into a common 100 by 100 picture,
 * write it to a fresh folder and probe it. The other tests cover files that must be refused with a
 * reason, and one real picture from the game folder. A loaded surface belongs to the caller, so
 * the tests free it once the probes are done.
 */
#ifdef FW_HAS_DESKTOP

#include "backends/desktop/SvgLoader.hpp"

#include "app/GameRun.hpp"
#include "support/CaseName.hpp"
#include "support/TestFolder.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

namespace desktop {
namespace {

using Rgba = std::array<int, 4>;

// Reads one pixel as red, green, blue and alpha. Rows lie pitch bytes apart, which can be more
// than the width needs, so the row is found in bytes first and x is then counted in 32-bit pixels.
// The surface must have four bytes a pixel, and the caller keeps x and y inside it.
Rgba pixel(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Within a few levels: anti-aliasing and dithering differ between renderer versions.
bool near(const Rgba& got, const Rgba& want) {
    // Each channel is compared alone, alpha included: against 254, a 250 passes and a 249 does
    // not.
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::abs(got[i] - want[i]) > 4)
            return false;
    return true;
}

std::string show(const Rgba& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
           std::to_string(c[3]);
}

struct Probe {
    int x, y;
    Rgba colour;
};

struct PictureCase {
    const char* what;
    const char* svg;
    std::vector<Probe> probes;
};

// googletest finds this function by its name and argument types, and then prints a case as its
// label instead of its raw bytes.
void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.what;
}

// Left open on purpose: the test adds the case's shapes and the closing tag. The view box equals
// the size, so one SVG unit is one pixel and the probes can use the SVG's own coordinates.
const char* const kHeader =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)";

class SvgPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SvgPictures, DrawTheirPixelsAsABrowserDoes) {
    const PictureCase& c = GetParam();
    const auto file = testing_support::fresh_test_folder("fw_svg") / "picture.svg";
    std::ofstream(file) << kHeader << c.svg << "</svg>";
    std::string error;
    SDL_Surface* surface = SvgLoader::load(file, error);
    // A null surface ends the test here with the loader's reason, before its size or pixels are
    // read.
    ASSERT_NE(surface, nullptr) << error;
    EXPECT_EQ(surface->w, 100);
    EXPECT_EQ(surface->h, 100);
    for (const Probe& p : c.probes) {
        const Rgba got = pixel(surface, p.x, p.y);
        EXPECT_TRUE(near(got, p.colour)) << c.what << " at " << p.x << "," << p.y << ": got "
                                         << show(got) << ", want " << show(p.colour);
    }
    SDL_FreeSurface(surface);
}

// The colours follow from pixel centres. In the box gradient, row 20 has its centre 0.5 / 60 of
// the way down, so red is 255 * 0.992, about 253, and blue about 2. The clip circle covers 20 to
// 80 on the middle column, so row 23 is painted and row 17 is not; (25, 25) is about 35 from the
// centre, beyond the radius of 30.
INSTANTIATE_TEST_SUITE_P(
    Drawing, SvgPictures,
    ::testing::Values(
        // Pixel coordinates along the whole width: a quarter of the way is a quarter grey.
        PictureCase{"a gradient in pixels",
                    R"svg(<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0"
                        x2="100" y2="0"><stop offset="0" stop-color="#000000"/>
                        <stop offset="1" stop-color="#ffffff"/></linearGradient></defs>
                        <rect width="100" height="100" fill="url(#g)"/>)svg",
                    {{25, 50, {64, 64, 64, 255}}, {75, 50, {191, 191, 191, 255}}}},
        // Unitless coordinates span the filled shape's box (20..80), not the picture.
        PictureCase{"a gradient in the shape's box",
                    R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
                        <stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/>
                        </linearGradient></defs>
                        <rect x="20" y="20" width="60" height="60" fill="url(#g)"/>)svg",
                    {{50, 20, {253, 0, 2, 255}},
                     {50, 50, {125, 0, 130, 255}},
                     {50, 79, {2, 0, 253, 255}},
                     {10, 50, {0, 0, 0, 0}}}},
        PictureCase{"a radial gradient in the shape's box",
                    R"svg(<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5">
                        <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#000000"/>
                        </radialGradient></defs><rect width="100" height="100" fill="url(#g)"/>)svg",
                    {{50, 50, {254, 254, 254, 255}}, {75, 50, {127, 127, 127, 255}}}},
        PictureCase{"a clip path",
                    R"svg(<defs><clipPath id="c"><circle cx="50" cy="50" r="30"/></clipPath></defs>
                        <rect width="100" height="100" fill="#00ff00" clip-path="url(#c)"/>)svg",
                    {{50, 50, {0, 255, 0, 255}},
                     {50, 23, {0, 255, 0, 255}},
                     {50, 17, {0, 0, 0, 0}},
                     {25, 25, {0, 0, 0, 0}}}},
        // Half-covered pixels keep their colour: only their alpha is halved.
        PictureCase{"a half-transparent fill",
                    R"svg(<rect width="100" height="100" fill="#ff8000" fill-opacity="0.5"/>)svg",
                    {{50, 50, {255, 128, 0, 128}}}}),
    [](const auto& info) { return testing_support::case_name(info.param.what); });

TEST(SvgLoading, RefusesWhatItCannotDrawWithAReason) {
    const auto folder = testing_support::fresh_test_folder("fw_svg");
    std::ofstream(folder / "text.svg") << "not a picture";
    std::ofstream(folder / "sizeless.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg"/>)";
    std::ofstream(folder / "huge.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10"/>)";
    // The first name is not written above, so it is the absent file. The others exist but are not
    // SVG, have neither size nor view box, or are 100000 pixels wide.
    for (const char* name : {"missing.svg", "text.svg", "sizeless.svg", "huge.svg"}) {
        // Made anew for each file, so that a reason left by one cannot pass for the next.
        std::string error;
        EXPECT_EQ(SvgLoader::load(folder / name, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// The lodge's hall: the wall and the floor fade from top to bottom of their own boxes.
TEST(SvgLoading, TheHallsWallAndFloorAreGradients) {
    const auto hall = app::game_folder() / "art" / "rooms" / "hall.svg";
    std::string error;
    SDL_Surface* surface = SvgLoader::load(hall, error);
    ASSERT_NE(surface, nullptr) << error;
    // The probes are pixel positions for a picture of this width, so any other width ends the
    // test.
    ASSERT_EQ(surface->w, 1280);
    // Gives the colour t of the way from top to bottom. Adding 0.5 before the cast rounds to the
    // nearest level: red from 107 to 62 at t = 10.5 / 230 is 104.9, which becomes 105.
    const auto mix = [](Rgba top, Rgba bottom, double t) {
        Rgba out{};
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = static_cast<int>(top[i] + (bottom[i] - top[i]) * t + 0.5);
        return out;
    };
    const Rgba wall_top{0x7a, 0x4a, 0x3a, 255}, wall_bottom{0x9b, 0x66, 0x50, 255};
    // The probes below take the wall as 470 rows from row 0 and the floor as 230 rows from row
    // 490, each pixel at its centre: row 500 lies 10.5 rows into the floor.
    const Rgba floor_top{0x6b, 0x43, 0x26, 255}, floor_bottom{0x3e, 0x26, 0x14, 255};
    // Left of the wallpaper's stripes and the floor's seams.
    const std::vector<Probe> probes{
        {60, 40, mix(wall_top, wall_bottom, 40.5 / 470)},
        {60, 360, mix(wall_top, wall_bottom, 360.5 / 470)},
        {60, 500, mix(floor_top, floor_bottom, 10.5 / 230)},
        {60, 710, mix(floor_top, floor_bottom, 220.5 / 230)},
    };
    for (const Probe& p : probes) {
        const Rgba got = pixel(surface, p.x, p.y);
        EXPECT_TRUE(near(got, p.colour))
            << "at " << p.x << "," << p.y << ": got " << show(got) << ", want " << show(p.colour);
    }
    EXPECT_FALSE(near(pixel(surface, 60, 500), pixel(surface, 60, 710))) << "a flat floor";
    SDL_FreeSurface(surface);
}

} // namespace
} // namespace desktop

#endif
