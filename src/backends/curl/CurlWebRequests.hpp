#pragma once

// Web requests on libcurl's multi interface, moved on by `poll` on the game's main thread once
// a frame, so nothing ever waits for the network. Only http and https addresses are fetched,
// redirects included; every transfer is bounded in time and size, and one that oversteps
// ends as a network error of its own, leaving the others alone.

#include "platform/WebRequests.hpp"

#include <cstddef>
#include <memory>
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
    // Pictures are measured by `decoder`; without one every picture request fails.
    explicit CurlWebRequests(std::unique_ptr<platform::PictureDecoder> decoder,
                             CurlLimits limits = {});
    ~CurlWebRequests() override;
    CurlWebRequests(const CurlWebRequests&) = delete;
    CurlWebRequests& operator=(const CurlWebRequests&) = delete;

    Id get(const std::string& url, platform::WebKind kind, Answer answer) override;
    void cancel(Id id) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return transfers_.size(); }

    struct Transfer; // one request in flight; defined with the implementation

  private:
    void finish(Transfer& transfer, int code, platform::WebAnswer& answer);

    std::unique_ptr<platform::PictureDecoder> decoder_;
    CurlLimits limits_;
    void* multi_ = nullptr; // CURLM, kept out of this header
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<Id> delivering_; // finished this poll, answers not yet run
    Id next_id_ = 1;
};

} // namespace curl_backend
