/*
 * Starts web requests for a component and passes an answer on while its request id is still listed
 * in ids_. Both public fetches go through start, which records the id; finish removes it when the
 * answer arrives, and cancel_all empties the list.
 */
#include "engine/WebFetch.hpp"

#include "engine/Game.hpp"
#include "engine/Node.hpp"

#include <algorithm>
#include <memory>

namespace engine {

WebFetch::~WebFetch() {
    cancel_all();
}

void WebFetch::cancel_all() {
    if (web_)
        for (const auto id : ids_)
            web_->cancel(id);
    ids_.clear();
}

// False means the id was dropped by cancel_all, so the answer must not run.
bool WebFetch::finish(platform::WebRequests::Id id) {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found == ids_.end())
        return false;
    ids_.erase(found);
    return true;
}

void WebFetch::start(Component& owner, const std::string& url, platform::WebKind kind,
                     std::function<void(const platform::WebAnswer&)> answer) {
    web_ = &owner.game().web();
    // The id is known only once get returns; answers never run before that.
    auto id = std::make_shared<platform::WebRequests::Id>(0);
    *id = web_->get(url, kind, [this, &owner, id, answer = std::move(answer)](const auto& a) {
        // finish stands first so that the id leaves ids_ even when the node is being destroyed.
        if (finish(*id) && !owner.node().is_destroying())
            answer(a);
    });
    ids_.push_back(*id);
}

void WebFetch::text(Component& owner, const std::string& url, TextAnswer answer) {
    start(owner, url, platform::WebKind::Text, std::move(answer));
}

void WebFetch::picture(Component& owner, const std::string& url, PictureAnswer answer) {
    start(owner, url, platform::WebKind::Picture,
          [&owner, answer = std::move(answer)](const platform::WebAnswer& a) {
              Picture picture;
              // A failed fetch still calls the answer, with a default Picture.
              if (!a.network_error && a.done && a.picture.bytes)
                  picture = owner.game().pictures().add(a.picture);
              answer(a, picture);
          });
}

} // namespace engine
