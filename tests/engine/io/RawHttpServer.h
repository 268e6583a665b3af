#pragma once
// RawHttpServer: a bare TCP server on a free port of 127.0.0.1 that answers every connection with
// fixed bytes and then closes it, for responses a real HTTP server would never send (a body shorter
// than its Content-Length). It waits in short polls, so destruction stops it promptly.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace nettest {

class RawHttpServer {
 public:
  explicit RawHttpServer(std::string response) : response_(std::move(response)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener_, 4);
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawHttpServer() {
    stopping_ = true;
    thread_.join();
    close(listener_);
  }
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // A port of 127.0.0.1 where nothing listens: bound once to learn a free number, then closed.
  static int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
  }

 private:
  static constexpr int kPollMs = 20;

  void Serve() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, kPollMs) <= 0)
        continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0)
        continue;
      ReadRequestHead(client);
      send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  // Reads until the blank line that ends the request head, giving up after about a second.
  void ReadRequestHead(int client) {
    std::string head;
    char buffer[1024];
    for (int polls = 0; polls < 50 && !stopping_ && head.find("\r\n\r\n") == std::string::npos;
         ++polls) {
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, kPollMs) <= 0)
        continue;
      const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0)
        return;
      head.append(buffer, static_cast<std::size_t>(n));
    }
  }

  std::string response_;
  int listener_ = -1;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace nettest
