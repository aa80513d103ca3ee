#pragma once

// The game's side of a set of web requests: the answers still owed, by request id, run on
// the thread that polls. Each answer runs at most once, and never once cancelled. Shared by
// the implementations of WebRequests, which only start and finish the transfers.

#include "WebRequests.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class PendingAnswers {
  public:
    using Id = WebRequests::Id;
    using Finished = std::pair<Id, WebAnswer>;

    // Keeps the answer of a new request; returns the request's id.
    Id add(WebRequests::Answer answer);
    // The answer will not run; false when it was not owed (unknown, run or cancelled).
    bool cancel(Id id);
    [[nodiscard]] bool owed(Id id) const { return answers_.count(id) != 0; }
    [[nodiscard]] std::size_t size() const { return answers_.size(); }

    // Only http and https addresses are fetched: for any other the request is answered, at
    // the next `run`, as a network error. True when the address was refused.
    bool refuse_unless_http(Id id, const std::string& url);
    // The request's answer, to run at the next `run`.
    void finish(Id id, WebAnswer answer);
    // Runs the owed answers of the requests finished so far, and of `more`, in that order.
    // An answer may start requests, or cancel one whose answer is still to run in this call.
    void run(std::vector<Finished> more = {});

  private:
    std::map<Id, WebRequests::Answer> answers_;
    std::vector<Finished> finished_;
    Id next_id_ = 1;
};

} // namespace platform
