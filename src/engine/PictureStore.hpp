#pragma once

// The pictures a game fetched while it runs, by the name render parts use ("fetched:N"). They
// live as long as the game; renderers decode the bytes when they first draw one. It also
// lists the picture files that changed on disk while the game runs (live editing), so that
// renderers decode those again.

#include "Picture.hpp"
#include "platform/WebRequests.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class PictureStore {
  public:
    static constexpr std::string_view kPrefix = "fetched:";

    // Keeps the picture under a new name.
    Picture add(const platform::WebPicture& picture);
    // The picture of that name; null when the store has none.
    [[nodiscard]] const platform::WebPicture* find(const std::string& name) const;
    [[nodiscard]] std::size_t size() const { return pictures_.size(); }

    // The file of a picture changed; `name` as render parts name it ("art/ui/arrow.svg").
    void file_changed(const std::string& name) { changed_files_.push_back(name); }
    // Every change so far, oldest first (a name once per change): a renderer keeps how many
    // it has dealt with.
    [[nodiscard]] const std::vector<std::string>& changed_files() const { return changed_files_; }

  private:
    std::unordered_map<std::string, platform::WebPicture> pictures_;
    unsigned next_ = 1;
    std::vector<std::string> changed_files_;
};

} // namespace engine
