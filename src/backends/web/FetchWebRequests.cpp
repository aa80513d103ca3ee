#include "backends/web/FetchWebRequests.hpp"

#include "platform/FilePictureSizes.hpp"

#include <cstdint>
#include <cstring>
#include <emscripten/fetch.h>
#include <memory>

// Stops the browser's request; it then never reports again, so its record stays unfreed.
// clang-format off
EM_JS(void, fw_abort_fetch, (unsigned id), {
    const request = Fetch.xhrs[id - 1];
    if (request)
        request.abort();
});
// clang-format on

namespace web {

namespace {

// The owners of the transfers still open. A transfer can outlive its owner (the browser's
// request cannot be freed while it runs): its end then finds no owner and only frees it.
std::map<emscripten_fetch_t*, FetchWebRequests*>& owners() {
    static std::map<emscripten_fetch_t*, FetchWebRequests*> open;
    return open;
}

} // namespace

FetchWebRequests::FetchWebRequests(FetchLimits limits) : limits_(limits) {}

FetchWebRequests::~FetchWebRequests() {
    for (const auto& [fetch, transfer] : transfers_)
        owners().erase(fetch);
}

platform::WebRequests::Id FetchWebRequests::get(const std::string& url, platform::WebKind kind,
                                                Answer answer) {
    const Id id = answers_.add(std::move(answer));
    if (answers_.refuse_unless_http(id, url))
        return id;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = limits_.timeout_ms;
    attr.onsuccess = &FetchWebRequests::on_done;
    attr.onerror = &FetchWebRequests::on_done;
    attr.onprogress = &FetchWebRequests::on_progress;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    transfers_[fetch] = {id, kind};
    owners()[fetch] = this;
    return id;
}

void FetchWebRequests::cancel(Id id) {
    answers_.cancel(id);
}

void FetchWebRequests::poll() {
    answers_.run();
}

void FetchWebRequests::on_done(emscripten_fetch_t* fetch) {
    const auto owner = owners().find(fetch);
    if (owner != owners().end()) {
        FetchWebRequests& requests = *owner->second;
        owners().erase(owner);
        const auto transfer = requests.transfers_.find(fetch);
        requests.finish(fetch, transfer->second);
        requests.transfers_.erase(transfer);
    }
    emscripten_fetch_close(fetch);
}

// An answer over the size cap ends the transfer as soon as it shows: its size as announced,
// or the bytes arrived so far.
void FetchWebRequests::on_progress(emscripten_fetch_t* fetch) {
    const auto owner = owners().find(fetch);
    if (owner == owners().end())
        return;
    FetchWebRequests& requests = *owner->second;
    const std::uint64_t cap = requests.limits_.max_bytes;
    if (fetch->totalBytes <= cap && fetch->dataOffset + fetch->numBytes <= cap)
        return;
    fw_abort_fetch(fetch->id);
    owners().erase(owner);
    const auto transfer = requests.transfers_.find(fetch);
    if (requests.answers_.owed(transfer->second.id))
        requests.answers_.finish(transfer->second.id, requests.too_large());
    requests.transfers_.erase(transfer);
}

platform::WebAnswer FetchWebRequests::too_large() const {
    platform::WebAnswer a;
    a.network_error = true;
    a.error = "the answer is larger than " + std::to_string(limits_.max_bytes) + " bytes";
    return a;
}

void FetchWebRequests::finish(emscripten_fetch_t* fetch, const Transfer& transfer) {
    if (answers_.owed(transfer.id))
        answers_.finish(transfer.id, answer_of(fetch, transfer.kind));
}

// Every failure without an answer from the server (refused, unreachable, timed out, not
// allowed across origins) reaches the page as status 0.
platform::WebAnswer FetchWebRequests::answer_of(emscripten_fetch_t* fetch,
                                                platform::WebKind kind) const {
    platform::WebAnswer a;
    a.status = fetch->status;
    if (fetch->status == 0) {
        a.network_error = true;
        a.error = "no answer (no connection, refused, timed out or not allowed)";
        return a;
    }
    const auto size = static_cast<std::size_t>(fetch->numBytes);
    if (size > limits_.max_bytes)
        return too_large();
    std::string body(fetch->data ? fetch->data : "", fetch->data ? size : 0);
    a.done = true;
    if (kind == platform::WebKind::Text) {
        a.text = std::move(body);
        return a;
    }
    const std::optional<platform::PixelSize> measured =
        a.status >= 400 ? std::nullopt : platform::FilePictureSizes::size_of_encoded(body);
    if (!measured) {
        a.network_error = true;
        a.done = false;
        a.error = "the picture does not decode";
        return a;
    }
    a.picture = {measured->width, measured->height,
                 std::make_shared<const std::string>(std::move(body))};
    return a;
}

} // namespace web
