/*
 * Renders labels with SDL_ttf and caches the textures by size, wrap width and text. get answers
 * from the cache or renders with the font that font opens for that size, and end_frame clears out
 * labels no longer asked for. The cache owns the textures, so a result from get is good only until
 * its entry is dropped.
 */
#include "backends/desktop/Texts.hpp"

#include "engine/Log.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

namespace desktop {

Texts::Texts(SDL_Renderer* renderer, std::filesystem::path font_file, engine::Log& log)
    : renderer_(renderer), font_file_(std::move(font_file)), log_(log) {
    // Counted by the library: each set of texts (one per window) holds it until it goes.
    ttf_started_ = TTF_Init() == 0;
    if (!ttf_started_) {
        log_.warning(std::string("text cannot be drawn: ") + TTF_GetError());
        // Keeps font from calling a library that did not start.
        font_missing_ = true;
    }
}

Texts::~Texts() {
    for (auto& [key, entry] : cache_)
        if (entry.rendered.texture)
            SDL_DestroyTexture(entry.rendered.texture);
    // Fonts have to be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
    if (ttf_started_)
        TTF_Quit();
}

TTF_Font* Texts::font(int pixel_size) {
    if (font_missing_)
        return nullptr;
    if (auto found = fonts_.find(pixel_size); found != fonts_.end())
        return found->second;
    TTF_Font* f = TTF_OpenFont(font_file_.string().c_str(), pixel_size);
    if (!f) {
        font_missing_ = true;
        log_.warning("font " + font_file_.string() + " is missing or unreadable (" +
                     TTF_GetError() + "); text is drawn as magenta boxes");
        return nullptr;
    }
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER); // labels are centred in their box
    fonts_[pixel_size] = f;
    return f;
}

Texts::Rendered Texts::get(const std::string& text, int pixel_size, int wrap_width) {
    // The numbers come first and hold no slash, so a text with slashes stays unambiguous: size 24,
    // width 300 and "a/b" give "24/300/a/b".
    const std::string key =
        std::to_string(pixel_size) + "/" + std::to_string(wrap_width) + "/" + text;
    if (auto found = cache_.find(key); found != cache_.end()) {
        found->second.used = true;
        return found->second.rendered;
    }
    Rendered r;
    if (TTF_Font* f = font(pixel_size)) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
            f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap_width));
        if (s) {
            r = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
            SDL_FreeSurface(s);
        }
    }
    // A label that failed to render is stored too, so it is not tried again while it keeps being
    // asked for.
    cache_[key] = {r, true};
    return r;
}

void Texts::end_frame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A used entry survives this call with its mark cleared, and goes at the next one unless
        // get marks it again.
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        if (it->second.rendered.texture)
            SDL_DestroyTexture(it->second.rendered.texture);
        it = cache_.erase(it);
    }
}

} // namespace desktop
