#pragma once
// Test servers on this machine's loopback address, so that network code is tested without
// reaching any other host.
//
// LoopbackServer is an HTTP server on 127.0.0.1 at a free port, listening from construction to
// destruction on a thread of its own:
//
//   test_support::LoopbackServer server;
//   server.get("/time", [](const httplib::Request&, httplib::Response& res) {
//     res.set_header("Date", "Thu, 01 Jan 2026 00:00:00 GMT");
//   });
//   server.post("/echo", [](const httplib::Request& req, httplib::Response& res) {
//     res.set_content(req.body, "application/octet-stream");
//   });
//   auto reply = engine::httpRequest({.url = server.url("/time")});
//   EXPECT_EQ(server.received().at(0).method, "GET");
//
// - Handlers are matched by method and exact path (the query string is not part of the path) and
//   may be added or replaced at any time, also while the server runs. Unmatched requests get 404.
//   A HEAD request falls back to the GET handler of its path.
// - Handlers run on the server's worker threads: guard anything they share with the test.
// - Every request is recorded before its handler runs, so a test can wait until the server has a
//   request and then check what was sent (method, path, headers, body byte for byte).
// - A handler that must stall (to test time-outs or cancelling) calls holdFor() instead of
//   sleeping: the destructor wakes held handlers, so the test does not wait out the stall.
//
// ClosedPort is a port on 127.0.0.1 at which connections are refused.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  struct Received {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> params;  // from the query string
    httplib::Headers headers;                         // names compared without regard to case
    std::string body;
    std::string header(const std::string& name) const;  // "" when absent
  };

  // Throws std::runtime_error when no port can be bound or the server does not come up.
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`, which should begin with "/".
  std::string url(std::string_view path = "/") const;

  void get(std::string path, Handler handler) { on("GET", std::move(path), std::move(handler)); }
  void post(std::string path, Handler handler) { on("POST", std::move(path), std::move(handler)); }
  // Any method: "PUT", "DELETE", "PATCH", "OPTIONS", ...
  void on(std::string method, std::string path, Handler handler);

  // Copies of every request so far, in arrival order.
  std::vector<Received> received() const;
  std::size_t receivedCount() const;
  // Waits until at least `count` requests have arrived; false if `limit` passed first.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  // For handlers: waits up to `limit`; returns early, with true, once the server is shutting down.
  bool holdFor(std::chrono::milliseconds limit) const;

 private:
  void dispatch(const httplib::Request& req, httplib::Response& res);

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Handler> handlers_;
  std::vector<Received> received_;
};

// Holds a socket bound to 127.0.0.1 that never listens: connecting to its port is refused, and no
// other program can take the port while this object lives.
class ClosedPort {
 public:
  ClosedPort();  // throws std::runtime_error when no socket can be bound
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view path = "/") const;

 private:
  int socket_ = -1;
  int port_ = -1;
};

}  // namespace test_support
