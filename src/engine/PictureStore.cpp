/*
 * Files fetched pictures under counted names, the first being "fetched:1". Pointers from find()
 * stay valid as more are added, since unordered_map keeps its elements in place.
 */
#include "engine/PictureStore.hpp"

namespace engine {

Picture PictureStore::add(const platform::WebPicture& picture) {
    Picture p;
    p.name = std::string(kPrefix) + std::to_string(next_++);
    p.width = picture.width;
    p.height = picture.height;
    pictures_[p.name] = picture;
    return p;
}

const platform::WebPicture* PictureStore::find(const std::string& name) const {
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? nullptr : &found->second;
}

} // namespace engine
