#pragma once

// The web requests one component has in flight. A component keeps one as a member: its
// answers run only while the component exists and its node is not being destroyed, so an
// answer that lands late never reaches a component that is gone. Destroying the WebFetch
// cancels what is still in flight.
//
// Answers run in the web stage of a later frame (see Game.hpp), never inside the call that
// started the request.

#include "Picture.hpp"
#include "platform/WebRequests.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;

class WebFetch {
  public:
    using TextAnswer = std::function<void(const platform::WebAnswer&)>;
    // `picture` is the fetched picture, kept by the game's picture store; empty on failure.
    using PictureAnswer = std::function<void(const platform::WebAnswer&, const Picture& picture)>;

    WebFetch() = default;
    ~WebFetch();
    WebFetch(const WebFetch&) = delete;
    WebFetch& operator=(const WebFetch&) = delete;

    void text(Component& owner, const std::string& url, TextAnswer answer);
    void picture(Component& owner, const std::string& url, PictureAnswer answer);
    // Drops every answer still to come.
    void cancel_all();
    [[nodiscard]] std::size_t in_flight() const { return ids_.size(); }

  private:
    void start(Component& owner, const std::string& url, platform::WebKind kind,
               std::function<void(const platform::WebAnswer&)> answer);
    bool finish(platform::WebRequests::Id id);

    platform::WebRequests* web_ = nullptr;
    std::vector<platform::WebRequests::Id> ids_;
};

} // namespace engine
