#pragma once
// TestServer: a cpp-httplib server on a free port of 127.0.0.1, listening on its own thread from
// construction to destruction. Tests register handlers before their first request. Handlers that
// wait must poll Stopping() so the server can stop promptly.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace nettest {

class TestServer {
 public:
  // `host`: an address of 127.0.0.0/8; a second one stands in for another server.
  explicit TestServer(std::string host = "127.0.0.1") : host_(std::move(host)) {
    port_ = server_.bind_to_any_port(host_);
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listenEnded_ = true;
    });
    // A stop() asked before the accept loop runs is lost and the loop then never ends (the
    // destructor's join hung a test that made no request): wait, boundedly, until it runs.
    for (int i = 0; i < 5000 && !server_.is_running() && !listenEnded_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  httplib::Server& Server() { return server_; }
  int Port() const { return port_; }
  bool Stopping() const { return stopping_; }
  // Serves `path` as a long body of declared length sent slowly (100 bytes every 20 ms, at most
  // 500 pieces), so a transfer stays in flight for a while; `pieces` counts what was sent.
  void ServeSlowly(const std::string& path, std::atomic<int>& pieces) {
    server_.Get(path, [this, &pieces](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1'000'000, "application/octet-stream",
                               [this, &pieces](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 if (stopping_ || pieces >= SLOW_PIECES)
                                   return false;
                                 ++pieces;
                                 std::this_thread::sleep_for(SLOW_PAUSE);
                                 return sink.write(std::string(100, 's').data(), 100);
                               });
    });
  }
  std::string Url(const std::string& path) const {
    return "http://" + host_ + ":" + std::to_string(port_) + path;
  }

 private:
  static constexpr int SLOW_PIECES = 500;
  static constexpr auto SLOW_PAUSE = std::chrono::milliseconds(20);

  std::string host_;
  httplib::Server server_;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listenEnded_{false};
  std::thread thread_;
};

}  // namespace nettest
