#pragma once

// Web requests on the browser's own HTTP (Emscripten's fetch), answered as the desktop's are:
// every answer runs during a later `poll` on the game's thread, only http and https addresses
// are fetched, every transfer is bounded in time, and one whose answer grows (or is said to
// be) larger than allowed is stopped at once and ends as a network error of its own. The
// browser follows redirects itself. A cancelled transfer runs on to its end in the browser
// (its answer is dropped), since the browser's request cannot be freed while it is open.
// Pictures are measured from their PNG or SVG header.

#include "platform/PendingAnswers.hpp"
#include "platform/WebRequests.hpp"

#include <cstddef>
#include <map>

struct emscripten_fetch_t;

namespace web {

struct FetchLimits {
    unsigned timeout_ms = 15000;
    std::size_t max_bytes = 4 * 1024 * 1024;
};

class FetchWebRequests : public platform::WebRequests {
  public:
    explicit FetchWebRequests(FetchLimits limits = {});
    // Answers still to come never run.
    ~FetchWebRequests() override;
    FetchWebRequests(const FetchWebRequests&) = delete;
    FetchWebRequests& operator=(const FetchWebRequests&) = delete;

    Id get(const std::string& url, platform::WebKind kind, Answer answer) override;
    void cancel(Id id) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return answers_.size(); }

  private:
    struct Transfer {
        Id id;
        platform::WebKind kind;
    };

    static void on_done(emscripten_fetch_t* fetch);
    static void on_progress(emscripten_fetch_t* fetch);
    void finish(emscripten_fetch_t* fetch, const Transfer& transfer);
    [[nodiscard]] platform::WebAnswer answer_of(emscripten_fetch_t* fetch,
                                                platform::WebKind kind) const;
    [[nodiscard]] platform::WebAnswer too_large() const;

    FetchLimits limits_;
    platform::PendingAnswers answers_;
    std::map<emscripten_fetch_t*, Transfer> transfers_;
};

} // namespace web
