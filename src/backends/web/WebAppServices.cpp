/*
 * Passes the game's requests to small JavaScript functions in the page. Script and page calls
 * catch exceptions on the JavaScript side and report back as 0 or 1, which the C++ methods turn
 * into log lines.
 */
#include "backends/web/WebAppServices.hpp"

#include "engine/Log.hpp"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, fw_page_script, (const char* script), {
    try {
        (0, eval)(UTF8ToString(script));
        return 1;
    } catch (e) {
        console.warn('page script failed: ' + e);
        return 0;
    }
});
// Returns 0 only when `window` has no such function. One that throws is reported in the console
// and still counts as called, so `page_call` does not log it as absent.
EM_JS(int, fw_page_call, (const char* name), {
    const f = UTF8ToString(name);
    if (typeof window[f] !== 'function')
        return 0;
    try {
        window[f]();
    } catch (e) {
        console.warn('page function ' + f + ' failed: ' + e);
    }
    return 1;
});
EM_JS(void, fw_open_window, (const char* url), { window.open(UTF8ToString(url), '_blank'); });
EM_JS(void, fw_vibrate, (), {
    if (navigator.vibrate)
        navigator.vibrate(200);
});
// clang-format on

namespace web {

// `permissions_` is built from the member, not the parameter, which has been moved from by then;
// this needs `data_folder_` declared before it.
WebAppServices::WebAppServices(std::filesystem::path data_folder, engine::Log& log)
    : data_folder_(std::move(data_folder)), log_(log), permissions_(data_folder_) {}

void WebAppServices::open_url(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        log_.warning("not opening \"" + url + "\": only http and https addresses open");
        return;
    }
    fw_open_window(url.c_str());
}

void WebAppServices::page_script(const std::string& script) {
    if (!fw_page_script(script.c_str()))
        log_.warning("the page could not run a script of the game");
}

void WebAppServices::page_call(const std::string& function) {
    if (!fw_page_call(function.c_str()))
        log_.info("the page has no function " + function);
}

void WebAppServices::vibrate() {
    fw_vibrate();
}

void WebAppServices::request_permission(const std::string& permission,
                                        std::function<void(bool)> answer) {
    // Recorded before the answer runs, so a callback that asks `has_permission` finds the grant in
    // place.
    permissions_.grant(permission);
    if (answer)
        answer(true);
}

} // namespace web
