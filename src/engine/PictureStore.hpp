#pragma once

// The pictures a game fetched while it runs, by the name render parts use ("fetched:N"). They
// live as long as the game; renderers decode the bytes when they first draw one.

#include "Picture.hpp"
#include "platform/WebRequests.hpp"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class PictureStore {
  public:
    static constexpr std::string_view kPrefix = "fetched:";

    // Keeps the picture under a new name.
    Picture add(const platform::WebPicture& picture);
    // The picture of that name; null when the store has none.
    [[nodiscard]] const platform::WebPicture* find(const std::string& name) const;
    [[nodiscard]] std::size_t size() const { return pictures_.size(); }

  private:
    std::unordered_map<std::string, platform::WebPicture> pictures_;
    unsigned next_ = 1;
};

} // namespace engine
