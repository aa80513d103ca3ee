#pragma once

// The pictures the scene names, loaded once as textures (PNG and SVG alike). A picture that
// is missing or unreadable is warned about once, naming the file, and drawn as a magenta box.

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Log;
class PictureStore;
} // namespace engine

namespace desktop {

class Pictures {
  public:
    Pictures(SDL_Renderer* renderer, std::filesystem::path game_folder, engine::Log& log);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The texture of a picture; the placeholder when it cannot be loaded.
    [[nodiscard]] SDL_Texture* get(const std::string& picture);
    // A plain white texture, for shapes drawn in a colour.
    [[nodiscard]] SDL_Texture* white() const { return white_; }
    [[nodiscard]] SDL_Texture* placeholder() const { return placeholder_; }
    // The picture as pixels (the caller frees it); null, warned once, when it cannot be read.
    [[nodiscard]] SDL_Surface* load_surface(const std::string& picture);
    // Names a texture made elsewhere (a screen capture) so scene parts can show it.
    void set_named(const std::string& name, SDL_Texture* texture);
    // Where pictures fetched at run time ("fetched:N") are found; decoded at first draw.
    // The store's changed files are loaded again at their next draw (see catch_up).
    void set_fetched(const engine::PictureStore* store) { fetched_ = store; }
    // Drops the textures of the files the store named as changed since the last call, so the
    // next draw loads them from disk (and warns again if one is now unreadable); true when
    // there was any, and the screen is to be drawn anew.
    bool catch_up();
    // Bumps whenever catch_up drops any texture: a frame drawn before may look different now.
    [[nodiscard]] unsigned generation() const { return generation_; }

  private:
    [[nodiscard]] SDL_Surface* fetched_surface(const std::string& picture);
    [[nodiscard]] SDL_Texture* solid(unsigned char r, unsigned char g, unsigned char b);

    SDL_Renderer* renderer_;
    std::filesystem::path game_folder_;
    engine::Log& log_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* placeholder_ = nullptr;
    std::unordered_map<std::string, SDL_Texture*> loaded_; // the placeholder when it failed
    std::unordered_map<std::string, SDL_Texture*> named_;  // not owned
    std::unordered_map<std::string, bool> warned_;
    const engine::PictureStore* fetched_ = nullptr;
    std::size_t changes_seen_ = 0; // of fetched_->changed_files()
    unsigned generation_ = 0;
};

} // namespace desktop
