/*
 * Pairs finished transfers with the answers owed for them. `add` stores an answer under a fresh
 * id, `finish` only queues a result, and `run` brings the two together and calls the answer. An id
 * missing from the map is no longer owed.
 */
#include "PendingAnswers.hpp"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool http_or_https(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

} // namespace

PendingAnswers::Id PendingAnswers::add(WebRequests::Answer answer) {
    const Id id = next_id_++;
    answers_[id] = std::move(answer);
    return id;
}

bool PendingAnswers::cancel(Id id) {
    return answers_.erase(id) != 0;
}

bool PendingAnswers::refuse_unless_http(Id id, const std::string& url) {
    if (http_or_https(url))
        return false;
    // Queued rather than answered here, so the answer never runs inside the call that makes the
    // request.
    WebAnswer refused;
    refused.network_error = true;
    refused.error = "only http and https addresses are fetched";
    finish(id, std::move(refused));
    return true;
}

void PendingAnswers::finish(Id id, WebAnswer answer) {
    finished_.emplace_back(id, std::move(answer));
}

void PendingAnswers::run(std::vector<Finished> more) {
    // Taken out first because an answer may call `finish`; such results wait for the next `run`.
    std::vector<Finished> done = std::move(finished_);
    finished_.clear();
    for (auto& f : more)
        done.push_back(std::move(f));
    for (auto& [id, answer] : done) {
        const auto found = answers_.find(id);
        if (found == answers_.end())
            continue;
        // Removed before it is called, so the answer already sees its own request as no longer
        // owed.
        WebRequests::Answer owed = std::move(found->second);
        answers_.erase(found);
        owed(answer);
    }
}

} // namespace platform
