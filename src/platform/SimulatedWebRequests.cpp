/*
 * Answers web requests from a table keyed by address. get() looks the answer up at once and queues
 * a copy, so serve() or fail() called afterwards affects later requests only; poll() counts the
 * delays down and runs the callbacks.
 */
#include "platform/SimulatedWebRequests.hpp"

#include <algorithm>

namespace platform {

void SimulatedWebRequests::serve(const std::string& url, std::string text, long status) {
    WebAnswer a;
    a.done = true;
    a.status = status;
    a.text = std::move(text);
    answers_[url] = std::move(a);
}

void SimulatedWebRequests::serve_picture(const std::string& url, int width, int height) {
    WebAnswer a;
    a.done = true;
    a.status = 200;
    a.picture = {width, height, std::make_shared<const std::string>("simulated picture")};
    answers_[url] = std::move(a);
}

void SimulatedWebRequests::fail(const std::string& url) {
    answers_.erase(url);
}

WebAnswer SimulatedWebRequests::answer_for(const std::string& url, WebKind kind) const {
    const auto found = answers_.find(url);
    if (found == answers_.end()) {
        WebAnswer a;
        a.network_error = true;
        a.error = "no answer";
        return a;
    }
    WebAnswer a = found->second;
    // Text served at an address fails when asked for as a picture, since it has no picture bytes;
    // the status and text stay in the answer.
    if (kind == WebKind::Picture && !a.picture.bytes) {
        a.network_error = true;
        a.error = "the picture does not decode";
    }
    return a;
}

WebRequests::Id SimulatedWebRequests::get(const std::string& url, WebKind kind, Answer answer) {
    requested.push_back(url);
    const Id id = next_id_++;
    waiting_.push_back({id, answer_for(url, kind), std::move(answer), delay_polls_});
    return id;
}

void SimulatedWebRequests::cancel(Id id) {
    std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
    // During a poll the request may already have left waiting_, so its callback is emptied and
    // poll() passes over it.
    for (Waiting& w : delivering_)
        if (w.id == id)
            w.deliver = nullptr;
}

void SimulatedWebRequests::poll() {
    // Answers may start new requests; those wait for a later poll.
    delivering_.clear();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // With a delay of 2, two polls find 2 and 1 and keep the request; the third finds 0 and
        // delivers it.
        if (it->polls_left-- > 0) {
            ++it;
            continue;
        }
        delivering_.push_back(std::move(*it));
        it = waiting_.erase(it);
    }
    // By index: an answer may cancel a later one of the same poll.
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        // Moved out first, so a callback that cancels its own id does not destroy the function
        // being run.
        Answer deliver = std::move(delivering_[i].deliver);
        if (deliver)
            deliver(delivering_[i].answer);
    }
    delivering_.clear();
}

} // namespace platform
