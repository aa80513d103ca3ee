#include "backends/curl/CurlWebRequests.hpp"

#include <algorithm>
#include <curl/curl.h>
#include <mutex>

namespace curl_backend {

struct CurlWebRequests::Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    platform::WebKind kind = platform::WebKind::Text;
    Answer answer;
    std::string body;
    std::size_t max_bytes = 0;
    bool too_large = false;
    std::string bad_address; // set when the address was refused before any transfer
};

namespace {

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

bool http_or_https(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

CURLM* as_multi(void* m) {
    return static_cast<CURLM*>(m);
}

} // namespace

CurlWebRequests::CurlWebRequests(std::unique_ptr<platform::PictureDecoder> decoder,
                                 CurlLimits limits)
    : decoder_(std::move(decoder)), limits_(limits) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

CurlWebRequests::~CurlWebRequests() {
    for (auto& t : transfers_) {
        if (t->easy) {
            curl_multi_remove_handle(as_multi(multi_), t->easy);
            curl_easy_cleanup(t->easy);
        }
    }
    curl_multi_cleanup(as_multi(multi_));
}

platform::WebRequests::Id CurlWebRequests::get(const std::string& url, platform::WebKind kind,
                                               Answer answer) {
    auto t = std::make_unique<Transfer>();
    t->id = next_id_++;
    t->kind = kind;
    t->answer = std::move(answer);
    t->max_bytes = limits_.max_bytes;
    if (!http_or_https(url)) {
        t->bad_address = "only http and https addresses are fetched";
    } else {
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.max_redirects);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connect_timeout_ms);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.total_timeout_ms);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.max_bytes));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "FernwickLodgeEscape/1");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, keep_body);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(as_multi(multi_), e);
    }
    const Id id = t->id;
    transfers_.push_back(std::move(t));
    return id;
}

void CurlWebRequests::cancel(Id id) {
    std::erase(delivering_, id);
    const auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                    [id](const auto& t) { return t->id == id; });
    if (found == transfers_.end())
        return;
    if ((*found)->easy) {
        curl_multi_remove_handle(as_multi(multi_), (*found)->easy);
        curl_easy_cleanup((*found)->easy);
    }
    transfers_.erase(found);
}

void CurlWebRequests::finish(Transfer& t, int code, platform::WebAnswer& a) {
    const auto result = static_cast<CURLcode>(code);
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &a.status);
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

void CurlWebRequests::poll() {
    int running = 0;
    curl_multi_perform(as_multi(multi_), &running);
    struct Finished {
        Id id;
        Answer answer;
        platform::WebAnswer result;
    };
    std::vector<Finished> answers;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(as_multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        platform::WebAnswer a;
        finish(*t, msg->data.result, a);
        answers.push_back({t->id, std::move(t->answer), std::move(a)});
        cancel(t->id);
    }
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if ((*it)->easy) {
            ++it;
            continue;
        }
        platform::WebAnswer a;
        a.network_error = true;
        a.error = (*it)->bad_address;
        answers.push_back({(*it)->id, std::move((*it)->answer), std::move(a)});
        it = transfers_.erase(it);
    }
    // Answers run last: they may start requests, or cancel one whose answer is still to run.
    delivering_.clear();
    for (const auto& f : answers)
        delivering_.push_back(f.id);
    for (auto& f : answers)
        if (std::find(delivering_.begin(), delivering_.end(), f.id) != delivering_.end())
            f.answer(f.result);
    delivering_.clear();
}

} // namespace curl_backend
