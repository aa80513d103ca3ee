/*
 * Finds a picture's pixel size by parsing only the start of its data, without decoding the image.
 * Both entry points wrap their input in a stream, choose the PNG or the SVG reader and pass the
 * result through `positive`, so a zero or negative size reaches callers as nothing. Files are told
 * apart by extension, encoded bytes by their signature. The readers never rewind, so each needs a
 * stream standing at its beginning.
 */
#include "FilePictureSizes.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace platform {

namespace {

constexpr std::size_t kSvgHeadLimit = 4096; // the root element's attributes come first

std::optional<PixelSize> png_size(std::istream& in) {
    // Signature (8 bytes), IHDR length and type (8), then width and height, big-endian.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
        return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()))
        return std::nullopt;
    // Widened to unsigned before shifting, as a byte promoted to int could overflow when shifted
    // by 24. Bytes 00 00 01 40 give 320; a value too large for int turns negative and is dropped
    // by `positive`.
    const auto word = [&](std::size_t at) {
        return static_cast<int>(std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
                                std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]));
    };
    return PixelSize{word(16), word(20)};
}

std::optional<PixelSize> svg_size(std::istream& in) {
    std::string head(kSvgHeadLimit, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the limit ends the read early; the cut removes the unused zero bytes.
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::smatch root;
    // The whole root tag, up to its `>`, must lie within the bytes read, or no size is found.
    if (!std::regex_search(head, root, std::regex(R"(<svg\b[^>]*>)")))
        return std::nullopt;
    const std::string element = root.str();
    // The leading whitespace keeps `stroke-width` from matching as `width`. Only plain or px
    // numbers match, so "100%" counts as missing and the viewBox decides.
    const auto attribute = [&](const char* name) -> std::optional<double> {
        std::smatch m;
        if (!std::regex_search(
                element, m,
                std::regex(std::string("\\s") + name + R"(\s*=\s*"\s*([0-9.]+)\s*(px)?\s*")")))
            return std::nullopt;
        return std::stod(m[1]);
    };
    const std::optional<double> width = attribute("width");
    const std::optional<double> height = attribute("height");
    // Both are needed, as one alone gives no size. Fractions are cut off: 99.9 becomes 99.
    if (width && height)
        return PixelSize{static_cast<int>(*width), static_cast<int>(*height)};
    std::smatch box;
    // The first two numbers are the origin and are skipped: "0 0 64 32" gives 64 by 32.
    if (std::regex_search(
            element, box,
            std::regex(
                R"(viewBox\s*=\s*"\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+)\s*")")))
        return PixelSize{static_cast<int>(std::stod(box[1])), static_cast<int>(std::stod(box[2]))};
    return std::nullopt;
}

std::optional<PixelSize> positive(std::optional<PixelSize> size) {
    if (size && (size->width <= 0 || size->height <= 0))
        return std::nullopt;
    return size;
}

} // namespace

std::optional<PixelSize> FilePictureSizes::pixel_size(const std::string& picture) {
    if (folder_.empty() || picture.empty())
        return std::nullopt;
    const std::filesystem::path file = folder_ / picture;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string extension = file.extension().string();
    return positive(extension == ".png"   ? png_size(in)
                    : extension == ".svg" ? svg_size(in)
                                          : std::nullopt);
}

std::optional<PixelSize> FilePictureSizes::size_of_encoded(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    // A quick look at three letters picks the reader; `png_size` then checks the full signature.
    const bool png = bytes.size() >= 4 && bytes.substr(1, 3) == "PNG";
    return positive(png ? png_size(in) : svg_size(in));
}

} // namespace platform
