/*
 * Runs libcurl transfers on one worker thread and passes their results back to the main thread.
 * get and cancel queue orders under mutex_ and wake the worker, which turns them into easy
 * handles, drives them and puts results in finished_ for poll to collect. The callbacks stay in
 * answers_ on the main thread; the worker knows a request only by its id. The multi handle and
 * transfers_ belong to the worker while it runs, apart from the wake-up call.
 */
#include "backends/curl/CurlWebRequests.hpp"

#include <cstdint>
#include <curl/curl.h>

namespace curl_backend {

// The entry in transfers_ owns this, but nothing here frees the easy handle: whoever erases an
// entry must first remove the handle from the multi handle and clean it up.
struct CurlWebRequests::Transfer {
    CURL* easy = nullptr;
    platform::WebKind kind = platform::WebKind::Text;
    std::string body;
    std::size_t max_bytes = 0;
    bool too_large = false;
};

namespace {

// Counts the bytes really received, so it also stops a body whose size was not announced in
// advance. With a limit of 1000 and 900 bytes held, a chunk of 100 is kept and one of 101 ends the
// transfer.
std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<CurlWebRequests::Transfer*>(user);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.max_bytes) {
        t.too_large = true;
        return 0; // ends the transfer with a write error
    }
    t.body.append(data, n);
    return n;
}

CURLM* as_multi(void* m) {
    return static_cast<CURLM*>(m);
}

} // namespace

CurlWebRequests::CurlWebRequests(std::unique_ptr<platform::PictureDecoder> decoder,
                                 CurlLimits limits)
    : decoder_(std::move(decoder)), limits_(limits) {
    static std::once_flag once;
    // Global set-up must happen once per process and before any worker uses libcurl, however many
    // of these objects are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { work(); });
}

// The join has to come before the clean-up, since until then the worker may be using the handles.
// Each easy handle leaves the multi handle before it is freed, and the multi handle goes last.
CurlWebRequests::~CurlWebRequests() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_worker();
    worker_.join();
    for (auto& [id, t] : transfers_) {
        curl_multi_remove_handle(as_multi(multi_), t->easy);
        curl_easy_cleanup(t->easy);
    }
    curl_multi_cleanup(as_multi(multi_));
}

void CurlWebRequests::wake_worker() {
    // This multi call may be made from another thread. A wake-up sent while the worker is not
    // polling makes its next poll return at once, so an order queued just after take_orders is not
    // left waiting.
    curl_multi_wakeup(as_multi(multi_));
}

platform::WebRequests::Id CurlWebRequests::get(const std::string& url, platform::WebKind kind,
                                               Answer answer) {
    const Id id = answers_.add(std::move(answer));
    if (answers_.refuse_unless_http(id, url))
        return id;
    {
        std::lock_guard lock(mutex_);
        to_start_.push_back({id, url, kind});
    }
    wake_worker();
    return id;
}

void CurlWebRequests::cancel(Id id) {
    if (!answers_.cancel(id))
        return;
    {
        std::lock_guard lock(mutex_);
        to_cancel_.push_back(id);
    }
    wake_worker();
}

void CurlWebRequests::poll() {
    std::vector<platform::PendingAnswers::Finished> done;
    {
        std::lock_guard lock(mutex_);
        for (auto& f : finished_)
            done.emplace_back(f.id, std::move(f.answer));
        finished_.clear();
    }
    // Run with the mutex released: an answer may call get or cancel, which lock the same
    // non-recursive mutex.
    answers_.run(std::move(done));
}

// --- the worker ---------------------------------------------------------------------------

void CurlWebRequests::work() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
        }
        take_orders();
        int running = 0;
        curl_multi_perform(as_multi(multi_), &running);
        collect_finished();
        // Sleeps until a socket is ready, a libcurl timer is due, a wake-up arrives or a second
        // has passed.
        curl_multi_poll(as_multi(multi_), nullptr, 0, 1000, nullptr);
    }
    if (decoder_)
        decoder_->thread_ending();
}

void CurlWebRequests::take_orders() {
    std::vector<Start> starts;
    std::vector<Id> cancels;
    {
        std::lock_guard lock(mutex_);
        starts.swap(to_start_);
        cancels.swap(to_cancel_);
    }
    // Starts go before cancels because both may be queued in the same round: a request made and
    // cancelled at once must be in transfers_ for its cancel to find it.
    for (const Start& s : starts) {
        auto t = std::make_unique<Transfer>();
        t->kind = s.kind;
        t->max_bytes = limits_.max_bytes;
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.max_redirects);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connect_timeout_ms);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.total_timeout_ms);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.max_bytes));
        // Keeps libcurl from using signals for timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "FernwickLodgeEscape/1");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, keep_body);
        // The pointer stays valid when t moves into transfers_, as only the ownership moves and
        // not the Transfer itself.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE,
                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(s.id)));
        curl_multi_add_handle(as_multi(multi_), e);
        transfers_[s.id] = std::move(t);
    }
    for (const Id id : cancels) {
        const auto found = transfers_.find(id);
        // The transfer may have ended and been collected before the cancel arrived.
        if (found == transfers_.end())
            continue;
        curl_multi_remove_handle(as_multi(multi_), found->second->easy);
        curl_easy_cleanup(found->second->easy);
        transfers_.erase(found);
    }
}

void CurlWebRequests::collect_finished() {
    std::vector<Finished> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(as_multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        void* tag = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &tag);
        const Id id = static_cast<Id>(reinterpret_cast<std::uintptr_t>(tag));
        const auto found = transfers_.find(id);
        if (found == transfers_.end())
            continue;
        platform::WebAnswer a;
        // Must come before the handle is removed, because removal invalidates msg and finish still
        // queries the easy handle.
        finish(*found->second, msg->data.result, a);
        curl_multi_remove_handle(as_multi(multi_), found->second->easy);
        curl_easy_cleanup(found->second->easy);
        transfers_.erase(found);
        done.push_back({id, std::move(a)});
    }
    if (done.empty())
        return;
    // Locked only now, so that decoding pictures in finish never holds up the main thread's get or
    // poll.
    std::lock_guard lock(mutex_);
    for (auto& f : done)
        finished_.push_back(std::move(f));
}

void CurlWebRequests::finish(Transfer& t, int code, platform::WebAnswer& a) {
    const auto result = static_cast<CURLcode>(code);
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &a.status);
    // Tested before the general failure, since a stop by keep_body arrives as a plain write error
    // that would hide the real reason.
    if (t.too_large || result == CURLE_FILESIZE_EXCEEDED) {
        a.network_error = true;
        a.error = "the answer is larger than " + std::to_string(limits_.max_bytes) + " bytes";
        return;
    }
    if (result != CURLE_OK) {
        a.network_error = true;
        a.error = curl_easy_strerror(result);
        return;
    }
    a.done = true;
    // Text counts as done whatever the HTTP status, so a 404 page arrives with its status and
    // body; a picture with a status of 400 or more fails below.
    if (t.kind == platform::WebKind::Text) {
        a.text = std::move(t.body);
        return;
    }
    int width = 0, height = 0;
    if (a.status >= 400 || !decoder_ || !decoder_->measure(t.body, width, height)) {
        a.network_error = true;
        a.done = false;
        a.error = "the picture does not decode";
        return;
    }
    a.picture = {width, height, std::make_shared<const std::string>(std::move(t.body))};
}

} // namespace curl_backend
