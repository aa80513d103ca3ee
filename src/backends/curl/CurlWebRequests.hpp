#pragma once

// Web requests on libcurl's multi interface, run by a worker thread of their own so that the
// game's frame never waits for the network nor pays for moving transfers on. `poll`, called
// on the game's main thread once a frame, only hands over the answers that finished; every
// answer runs there. Only http and https addresses are fetched, redirects included; every
// transfer is bounded in time and size, and one that oversteps ends as a network error of its
// own, leaving the others alone. Pictures are measured on the worker.

#include "platform/PendingAnswers.hpp"
#include "platform/WebRequests.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace curl_backend {

struct CurlLimits {
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 15000; // a silent or slowly dripping server ends here
    long max_redirects = 5;
    std::size_t max_bytes = 4 * 1024 * 1024;
};

class CurlWebRequests : public platform::WebRequests {
  public:
    // Pictures are measured by `decoder` (called on the worker thread); without one every
    // picture request fails.
    explicit CurlWebRequests(std::unique_ptr<platform::PictureDecoder> decoder,
                             CurlLimits limits = {});
    // Stops the worker; answers still to come never run.
    ~CurlWebRequests() override;
    CurlWebRequests(const CurlWebRequests&) = delete;
    CurlWebRequests& operator=(const CurlWebRequests&) = delete;

    Id get(const std::string& url, platform::WebKind kind, Answer answer) override;
    void cancel(Id id) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return answers_.size(); }

    struct Transfer; // one request on the worker; defined with the implementation

  private:
    struct Start {
        Id id;
        std::string url;
        platform::WebKind kind;
    };
    struct Finished {
        Id id;
        platform::WebAnswer answer;
    };

    void work();
    void take_orders();
    void collect_finished();
    void finish(Transfer& transfer, int code, platform::WebAnswer& answer);
    void wake_worker();

    std::unique_ptr<platform::PictureDecoder> decoder_;
    CurlLimits limits_;

    // Main thread only.
    platform::PendingAnswers answers_;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::vector<Start> to_start_;
    std::vector<Id> to_cancel_;
    std::vector<Finished> finished_;
    bool stopping_ = false;

    // Worker only.
    void* multi_ = nullptr; // CURLM, kept out of this header
    std::map<Id, std::unique_ptr<Transfer>> transfers_;

    std::thread worker_;
};

} // namespace curl_backend
