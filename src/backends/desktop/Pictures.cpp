/*
 * Turns picture names into textures and caches them by name. A lookup tries the named textures,
 * then the loaded ones, and only then decodes the file or the fetched bytes. catch_up removes
 * changed files from the cache, which makes the next lookup load them again. The renderer must
 * outlive this object, whose destructor frees the textures it made.
 */
#include "backends/desktop/Pictures.hpp"

#include "backends/desktop/SvgLoader.hpp"
#include "engine/Log.hpp"
#include "engine/PictureStore.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace desktop {

Pictures::Pictures(SDL_Renderer* renderer, std::filesystem::path game_folder, engine::Log& log)
    : renderer_(renderer), game_folder_(std::move(game_folder)), log_(log) {
    white_ = solid(255, 255, 255);
    placeholder_ = solid(255, 0, 255);
}

Pictures::~Pictures() {
    // Any number of failed names may share the placeholder, so it is skipped here and freed once
    // below. Named textures belong to whoever made them.
    for (auto& [name, texture] : loaded_)
        if (texture != placeholder_)
            SDL_DestroyTexture(texture);
    SDL_DestroyTexture(white_);
    SDL_DestroyTexture(placeholder_);
}

SDL_Texture* Pictures::solid(unsigned char r, unsigned char g, unsigned char b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    return t;
}

SDL_Surface* Pictures::fetched_surface(const std::string& picture) {
    const platform::WebPicture* fetched = fetched_ ? fetched_->find(picture) : nullptr;
    if (!fetched || !fetched->bytes)
        return nullptr;
    const std::string& bytes = *fetched->bytes;
    // SDL reads the store's bytes in place, so they need to stay put only during this call; the
    // final 1 makes the loader close the stream itself.
    return IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

SDL_Surface* Pictures::load_surface(const std::string& picture) {
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    if (picture.rfind(engine::PictureStore::kPrefix, 0) == 0)
        return fetched_surface(picture);
    const std::filesystem::path file = game_folder_ / picture;
    std::string error;
    SDL_Surface* surface = nullptr;
    if (file.extension() == ".svg") {
        surface = SvgLoader::load(file, error);
    } else {
        surface = IMG_Load(file.string().c_str());
        if (!surface)
            error = IMG_GetError();
    }
    if (!surface && !warned_[picture]) {
        warned_[picture] = true;
        log_.warning("picture " + file.string() + " is missing or unreadable (" + error +
                     "); drawn as a magenta box");
    }
    return surface;
}

SDL_Texture* Pictures::get(const std::string& picture) {
    if (auto named = named_.find(picture); named != named_.end())
        return named->second;
    if (auto found = loaded_.find(picture); found != loaded_.end())
        return found->second;
    SDL_Texture* texture = placeholder_;
    if (SDL_Surface* surface = load_surface(picture)) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        else
            texture = placeholder_;
    }
    // A failure is cached too, as the placeholder, so a bad picture is not read from disk again at
    // every draw.
    loaded_[picture] = texture;
    return texture;
}

// changes_seen_ is a position in a list that is expected only to grow: with 3 seen and 5 listed,
// entries 3 and 4 are handled and it becomes 5. A name listed twice finds nothing to drop the
// second time. Textures obtained from get before this call may be destroyed by it, so they must
// not be held across it.
bool Pictures::catch_up() {
    if (!fetched_)
        return false;
    const std::vector<std::string>& changed = fetched_->changed_files();
    const bool any = changes_seen_ < changed.size();
    for (; changes_seen_ < changed.size(); ++changes_seen_) {
        const std::string& name = changed[changes_seen_];
        if (auto found = loaded_.find(name); found != loaded_.end()) {
            if (found->second != placeholder_)
                SDL_DestroyTexture(found->second);
            loaded_.erase(found);
        }
        warned_.erase(name);
    }
    if (any)
        ++generation_;
    return any;
}

// A null texture stays as an entry, so get then returns null for that name and does not look for a
// file.
void Pictures::set_named(const std::string& name, SDL_Texture* texture) {
    named_[name] = texture;
}

} // namespace desktop
