#pragma once

// A real HTTP server on a loopback port in the test process (cpp-httplib), answering on its
// own thread. Routes are added before start(); it stops when destroyed.

#include <chrono>
#include <httplib.h>
#include <string>
#include <thread>

namespace promotion::test {

class LoopbackServer {
  public:
    httplib::Server server;

    LoopbackServer() = default;
    ~LoopbackServer() {
        server.stop();
        if (thread_.joinable())
            thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Binds a free loopback port and serves; returns the base address "http://127.0.0.1:N".
    std::string start() {
        const int port = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() only ends a server that is already listening.
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return "http://127.0.0.1:" + std::to_string(port);
    }

  private:
    std::thread thread_;
};

} // namespace promotion::test
