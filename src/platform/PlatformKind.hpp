#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Which build the game behaves as. Desktop plays the branches meant for the editor.
enum class PlatformKind { Android, WebPlayer, IPhone, Desktop };

[[nodiscard]] std::string_view to_string(PlatformKind kind);
// "android", "web", "ios", "desktop"; nothing for any other text.
[[nodiscard]] std::optional<PlatformKind> parse_platform_kind(std::string_view text);

} // namespace platform
