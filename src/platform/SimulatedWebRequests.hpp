#pragma once

#include "WebRequests.hpp"

#include <map>
#include <string>
#include <vector>

namespace platform {

// Web requests for unit tests and offline runs: each address answers what the test put in
// for it, at the first poll after `delay_polls` further polls; any other address is a network
// error. Every requested address is recorded in order.
class SimulatedWebRequests : public WebRequests {
  public:
    // A text answer (status 200 unless given).
    void serve(const std::string& url, std::string text, long status = 200);
    // A picture answer of the given size.
    void serve_picture(const std::string& url, int width, int height);
    // A network error for the address (the same as an unknown one, but explicit in a test).
    void fail(const std::string& url);
    // Answers come this many polls later than the next one.
    void set_delay_polls(int polls) { delay_polls_ = polls; }

    Id get(const std::string& url, WebKind kind, Answer answer) override;
    void cancel(Id id) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return waiting_.size(); }

    std::vector<std::string> requested;

  private:
    struct Waiting {
        Id id;
        WebAnswer answer;
        Answer deliver;
        int polls_left;
    };
    [[nodiscard]] WebAnswer answer_for(const std::string& url, WebKind kind) const;

    std::map<std::string, WebAnswer> answers_;
    std::vector<Waiting> waiting_;
    std::vector<Waiting> delivering_; // answers of the poll in progress
    Id next_id_ = 1;
    int delay_polls_ = 0;
};

} // namespace platform
