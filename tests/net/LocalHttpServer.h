/*
 * Accepts connections on one background thread and answers them one after another from a table of
 * routes. Each request is read up to its blank line, recorded, matched to a copy of its route and
 * answered, and then the connection is closed. Tests change routes and read the records from their
 * own thread, so one mutex guards the tables. The constructor returns with the socket already
 * listening; the destructor wakes the thread and joins it.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the download tests and the
// download benchmark: fixed responses by path, ranges on request, and
// replies cut off halfway.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sniper::testing {

class LocalHttpServer {
 public:
  // An aggregate with defaults: {200, text} allows ranges and sends the full body.
  struct Route {
    int status = 200;
    std::string body;
    bool ranges = true;       // answers "Range: bytes=N-" with 206
    int64_t cutAfter = -1;    // closes the connection after this many body bytes
  };

  LocalHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so servers can
    // run side by side.
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 16);
    // Started last, when the socket is listening and all members are constructed.
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalHttpServer() {
    // Set before the shutdown, so that when accept fails the thread sees the flag and returns
    // instead of trying again.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Replaces the route for later requests; one being answered keeps the copy it took.
  void Set(const std::string& path, Route route) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(route);
  }
  int Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A path never requested gives 0. Requests answered with 404 or 416 count too.
    return hits_[path];
  }
  // The Range headers seen, in order ("" for a request without one).
  std::vector<std::string> Ranges(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return ranges_[path];
  }

 private:
  void Serve() {
    while (!stop_) {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) {
        if (stop_) return;
        continue;
      }
      Handle(client);
      ::close(client);
    }
  }

  static void SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
      // up into an error return instead of a SIGPIPE that would end the test process.
      const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return;
      data += n;
      size -= static_cast<size_t>(n);
    }
  }

  void Handle(int client) {
    std::string request;
    char buffer[4096];
    // The headers may arrive in several pieces. A client that closes before the blank line is
    // neither recorded nor answered.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    const size_t sp1 = request.find(' ');
    const size_t sp2 = request.find(' ', sp1 + 1);
    // For "GET /f HTTP/1.1" the spaces are at 3 and 6, so this takes 2 characters from 4: "/f".
    const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string range;
    for (const char* header : {"Range: ", "range: "}) {
      const size_t at = request.find(header);
      // 7 is the length of "Range: "; the value runs to the end of the line, such as "bytes=700-".
      if (at != std::string::npos) range = request.substr(at + 7, request.find("\r\n", at) - at - 7);
    }
    Route route;
    bool known;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++hits_[path];
      // Recorded even when empty, so the list has one element per request.
      ranges_[path].push_back(range);
      auto it = routes_.find(path);
      known = it != routes_.end();
      if (known) route = it->second;
    }
    if (!known) route = Route{404, "not found", false, -1};
    int64_t from = 0;
    int status = route.status;
    if (status == 200 && route.ranges && range.rfind("bytes=", 0) == 0) {
      // stoll stops at the dash, so "700-" gives 700; an end position would be ignored.
      from = std::stoll(range.substr(6));
      // A start at or past the end has no byte to send: for a 100-byte body, 99 is the last valid
      // start and 100 gets 416.
      if (from >= static_cast<int64_t>(route.body.size())) {
        const std::string head = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SendAll(client, head.data(), head.size());
        return;
      }
      status = 206;
    }
    // With 1000 bytes and a start of 400, the reply has Content-Length 600 and Content-Range
    // 400-999/1000.
    const std::string body = route.body.substr(static_cast<size_t>(from));
    std::string head = "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : " Error") +
                       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
    if (route.ranges) head += "Accept-Ranges: bytes\r\n";
    if (status == 206)
      head += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(route.body.size() - 1) + "/" +
              std::to_string(route.body.size()) + "\r\n";
    head += "\r\n";
    SendAll(client, head.data(), head.size());
    // The header has already promised the full length, so a shorter send followed by the close
    // looks to the client like a broken connection. The cut counts from the start of this reply,
    // not of the file.
    const size_t send = route.cutAfter >= 0 ? std::min(body.size(), static_cast<size_t>(route.cutAfter)) : body.size();
    SendAll(client, body.data(), send);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::vector<std::string>> ranges_;
};

}  // namespace sniper::testing
