// A frame of the demo game's first room while its feeds are still loading (requests in flight
// through libcurl to a loopback server that has not answered yet) against the same frame with
// no request in flight. Loading must not make a frame dearer.

#include "app/GameRun.hpp"
#include "backends/curl/CurlWebRequests.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "game/GameClasses.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <httplib.h>
#include <stdexcept>
#include <thread>

#include <benchmark/benchmark.h>

namespace {

// Holds every request unanswered until released (at most 60 s).
class SilentServer {
  public:
    SilentServer() {
        server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            // 6000 waits of 10 ms make up the 60 s. The flag is looked at before each wait, so a
            // held request ends about 10 ms after release.
            for (int i = 0; i < 6000 && !released_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.status = 503;
        });
        // Binding here rather than in the thread means port_ is set before the constructor
        // returns, so base() can be used at once. The system picks a free port.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~SilentServer() {
        // The flag goes first: the listening thread ends only when its handlers have returned, so
        // without it the join could wait out the rest of their 60 s.
        released_ = true;
        server_.stop();
        thread_.join();
    }
    [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server server_;
    std::thread thread_;
    // Atomic because the destructor's thread sets it while handler threads poll it.
    std::atomic<bool> released_{false};
    int port_ = 0;
};

void room_frames(benchmark::State& state, bool loading) {
    // Declared before the harness, so it is destroyed after it and outlives the game that sends it
    // requests.
    SilentServer server;
    headless::Harness::Options o;
    o.data_folder = std::filesystem::temp_directory_path() / "fernwick-feeds-bench";
    std::filesystem::remove_all(o.data_folder);
    std::filesystem::create_directories(o.data_folder);
    if (loading)
        o.web_requests = [] {
            curl_backend::CurlLimits limits;
            // Longer than the server's 60 s hold, so this limit is not what ends a request during
            // the measurement.
            limits.total_timeout_ms = 120000;
            return std::make_unique<curl_backend::CurlWebRequests>(nullptr, limits);
        };
    headless::Harness h(game::game_classes(), o);
    if (!h.load(app::default_scene()))
        throw std::runtime_error("the demo scene was refused");
    // The addresses are replaced after loading and before the first frame. Both variants do this,
    // which leaves the choice of web requests as their only difference in set-up.
    core::Settings& s = core::Global::registry(h.game()).settings;
    for (std::string* a :
         {&s.spreadsheet_host, &s.distributor_files, &s.maker_files, &s.completion_list})
        *a = server.base() + "/";
    h.frames(2);
    h.tap("Title/Play_Page/Play");
    h.tap("Title/inst/Start");
    h.run(4);
    // Throws on either mismatch: loading with nothing pending, or not loading with something
    // pending.
    if (loading != (h.game().web().pending() > 0))
        throw std::runtime_error("the feeds are not in the state the benchmark measures");
    for (auto _ : state)
        h.frame();
    // Read after the last pass, so a loading run whose requests ended midway shows up as 0.
    state.counters["requests_in_flight"] = static_cast<double>(h.game().web().pending());
}

void BM_RoomFrameWhileFeedsLoad(benchmark::State& state) {
    room_frames(state, true);
}
void BM_RoomFrameWithoutRequests(benchmark::State& state) {
    room_frames(state, false);
}

} // namespace

BENCHMARK(BM_RoomFrameWhileFeedsLoad);
BENCHMARK(BM_RoomFrameWithoutRequests);
