// What the window spends on a frame of the demo's title screen: gathering the parts and their
// signature (every frame, the whole cost of an idle screen) and drawing them (only when the
// signature changed), on SDL's software renderer without a display.

#ifdef FW_HAS_DESKTOP

#include "app/GameRun.hpp"
#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/SceneRenderer.hpp"
#include "backends/desktop/Texts.hpp"
#include "backends/headless/Harness.hpp"
#include "game/GameClasses.hpp"

#include <memory>

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

// Sets up the demo's title screen for a benchmark and owns what the measurements share: an SDL
// window with a software renderer, a headless game run for ten frames, and the picture, text and
// scene objects that draw it. The idle benchmark times collect() on a game that stands still. The
// drawing benchmark collects once beforehand and times draw() together with a flush.
struct TitleScreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<headless::Harness> harness;
    std::unique_ptr<desktop::Pictures> pictures;
    std::unique_ptr<desktop::Texts> texts;
    std::unique_ptr<desktop::SceneRenderer> scene;

    TitleScreen() {
        // SDL chooses its video driver during initialisation, so the hint has to come before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, 0);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RenderSetLogicalSize(renderer, 1280, 720);
        headless::Harness::Options o;
        o.data_folder = std::filesystem::temp_directory_path() / "fw_desktop_bench";
        std::filesystem::create_directories(o.data_folder);
        harness = std::make_unique<headless::Harness>(game::game_classes(), o);
        harness->log().set_sink([](const engine::LogLine&) {});
        harness->load(app::default_scene());
        harness->frames(10);
        pictures = std::make_unique<desktop::Pictures>(renderer, app::default_scene().parent_path(),
                                                       harness->log());
        texts = std::make_unique<desktop::Texts>(
            renderer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", harness->log());
        scene = std::make_unique<desktop::SceneRenderer>(renderer, *pictures, *texts);
    }
    ~TitleScreen() {
        // Reverse order of construction: the scene renderer refers to the pictures and texts, and
        // those were given the harness's log. Left to the members' own destructors, all of them
        // would go only after this body, when the SDL renderer they were built on is already
        // destroyed.
        scene.reset();
        texts.reset();
        pictures.reset();
        harness.reset();
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void BM_IdleFrameSignature(benchmark::State& state) {
    TitleScreen title;
    for (auto _ : state)
        benchmark::DoNotOptimize(title.scene->collect(title.harness->game()));
}
BENCHMARK(BM_IdleFrameSignature);

void BM_DrawTitleScreen(benchmark::State& state) {
    TitleScreen title;
    title.scene->collect(title.harness->game());
    for (auto _ : state) {
        title.scene->draw(title.harness->game());
        // SDL may queue render commands and there is no present here, so the flush makes the
        // software renderer do its drawing inside the timed pass.
        SDL_RenderFlush(title.renderer);
    }
}
BENCHMARK(BM_DrawTitleScreen)->Unit(benchmark::kMillisecond);

} // namespace

#endif
