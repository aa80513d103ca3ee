#pragma once

// HTTP GET of a text or a picture, never blocking the caller. A request is answered exactly
// once, during a later call of `poll` on the thread that polls (the game's main thread, once a
// frame), unless it is cancelled first. The web build adds its own implementation; the game
// sees only this interface.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class WebKind { Text, Picture };

// A decoded picture: its size and the encoded bytes (PNG, SVG, ...) a renderer draws from.
struct WebPicture {
    int width = 0;
    int height = 0;
    std::shared_ptr<const std::string> bytes;
};

struct WebAnswer {
    // No usable answer: bad or refused address, no connection, timeout, an answer larger
    // than allowed, too many redirects, or a picture that does not decode.
    bool network_error = false;
    // The transfer ran to its end; an error status from the server still counts as done.
    bool done = false;
    long status = 0; // HTTP status; 0 without an answer
    std::string text;
    WebPicture picture; // picture requests that succeeded
    std::string error;  // why, for network errors; never holds the address
};

class WebRequests {
  public:
    using Id = std::uint64_t;
    using Answer = std::function<void(const WebAnswer&)>;

    virtual ~WebRequests() = default;

    // Starts a GET of the address. `answer` never runs inside `get`.
    virtual Id get(const std::string& url, WebKind kind, Answer answer) = 0;
    // The request's answer will not run; unknown or finished ids are ignored.
    virtual void cancel(Id id) = 0;
    // Moves every transfer on without waiting and runs the answers of those that finished.
    virtual void poll() = 0;
    [[nodiscard]] virtual std::size_t pending() const = 0;
};

// Reads a picture's size from its encoded bytes; false when they do not decode.
class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    [[nodiscard]] virtual bool measure(std::string_view bytes, int& width, int& height) = 0;
    // Called on a thread that measured, before it ends: frees what the decoder keeps per
    // thread.
    virtual void thread_ending() {}
};

} // namespace platform
