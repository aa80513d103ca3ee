#pragma once

// Text labels as textures: one font, opened at each size asked for, and the rendered text
// kept while it is shown. A missing font is warned about once and text draws as a magenta box.

#include <filesystem>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Log;
}

namespace desktop {

class Texts {
  public:
    struct Rendered {
        SDL_Texture* texture = nullptr; // null: the font is missing
        int width = 0;
        int height = 0;
    };

    Texts(SDL_Renderer* renderer, std::filesystem::path font_file, engine::Log& log);
    ~Texts();
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;

    // White text at `pixel_size`, wrapped at `wrap_width` pixels.
    [[nodiscard]] Rendered get(const std::string& text, int pixel_size, int wrap_width);
    [[nodiscard]] bool font_missing() const { return font_missing_; }
    // Drops the texts not asked for since the last call.
    void end_frame();

  private:
    [[nodiscard]] TTF_Font* font(int pixel_size);

    struct Entry {
        Rendered rendered;
        bool used = true;
    };

    SDL_Renderer* renderer_;
    std::filesystem::path font_file_;
    engine::Log& log_;
    bool font_missing_ = false;
    bool ttf_started_ = false;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> cache_;
};

} // namespace desktop
