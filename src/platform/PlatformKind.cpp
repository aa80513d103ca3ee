/*
 * Turns a platform kind into its short text and back; parsing compares against `to_string`, so the
 * two directions cannot disagree.
 */
#include "PlatformKind.hpp"

namespace platform {

std::string_view to_string(PlatformKind kind) {
    switch (kind) {
    case PlatformKind::Android:
        return "android";
    case PlatformKind::WebPlayer:
        return "web";
    case PlatformKind::IPhone:
        return "ios";
    case PlatformKind::Desktop:
        return "desktop";
    }
    // Reached only by a value outside the enumerators.
    return "desktop";
}

std::optional<PlatformKind> parse_platform_kind(std::string_view text) {
    for (auto k : {PlatformKind::Android, PlatformKind::WebPlayer, PlatformKind::IPhone,
                   PlatformKind::Desktop})
        if (to_string(k) == text)
            return k;
    return std::nullopt;
}

} // namespace platform
