// The yardstick the game's window is measured against: the least an SDL2 program can do to
// keep a window of the game's size showing a picture. It opens a 1280x720 window with the
// same renderer the game asks for, then for SECONDS either
//   blit   clears, copies one full-window texture and presents, 60 times a second, or
//   vsync  clears and presents as fast as the renderer's vertical sync lets it.
//
//   minimal_window blit|vsync SECONDS

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A picture that is not one flat colour, so the copy reads a real texture.
SDL_Texture* make_picture(SDL_Renderer* renderer) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    if (!texture)
        return nullptr;
    std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<std::size_t>(y) * kWidth + x] =
                0xff000000u |
                static_cast<Uint32>((x & 0xff) << 16 | (y & 0xff) << 8 | ((x ^ y) & 0xff));
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    return texture;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "blit") != 0 && std::strcmp(argv[1], "vsync") != 0)) {
        std::fprintf(stderr, "usage: minimal_window blit|vsync SECONDS\n");
        return 2;
    }
    const bool blit = std::strcmp(argv[1], "blit") == 0;
    const double seconds = std::atof(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, 0);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    SDL_Texture* picture = renderer ? make_picture(renderer) : nullptr;
    if (!picture) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 end = start + static_cast<Uint64>(seconds * static_cast<double>(frequency));
    Uint64 next = start;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                return 0;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= end)
            break;
        SDL_RenderClear(renderer);
        if (blit)
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (!blit)
            continue;
        next += frequency / 60;
        const Uint64 after = SDL_GetPerformanceCounter();
        if (next > after)
            SDL_Delay(static_cast<Uint32>((next - after) * 1000 / frequency));
        else
            next = after;
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
