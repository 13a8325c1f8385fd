/*
 * Runs an HTTP server on its own thread that records what it is sent, and separately reserves a
 * port that refuses connections. Routed requests enter dispatch(), which logs them and looks up
 * the handler under mutex_, wakes waiters on changed_, then runs the handler unlocked. The mutex
 * guards received_, handlers_ and stopping_; the one condition variable serves both tests waiting
 * for requests and handlers being held. The destructor raises stopping_ before it stops the
 * server, so that held handlers can return and the thread can be joined.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace test_support {
namespace {
constexpr const char* kHost = "127.0.0.1";

std::string loopbackUrl(int port, std::string_view path) {
  return "http://" + std::string(kHost) + ":" + std::to_string(port) + std::string(path);
}
}  // namespace

std::string LoopbackServer::Received::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

LoopbackServer::LoopbackServer() {
  // One catch-all route per method, so that requests without a handler are recorded too.
  auto route = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res); };
  server_.Get(".*", route);
  server_.Post(".*", route);
  server_.Put(".*", route);
  server_.Patch(".*", route);
  server_.Delete(".*", route);
  server_.Options(".*", route);

  port_ = server_.bind_to_any_port(kHost);
  if (port_ <= 0) throw std::runtime_error("loopback server: no free port on 127.0.0.1");

  // The listening socket exists once bound; wait for the accept loop too, because stop() only
  // takes effect on a server that is already running. The loop either starts or returns at once.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, ended] {
    server_.listen_after_bind();
    ended->store(true);
  });
  while (!server_.is_running() && !ended->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Joined before throwing: the destructor does not run when a constructor throws, and destroying
  // a joinable std::thread ends the program.
  if (ended->load()) {
    thread_.join();
    throw std::runtime_error("loopback server on port " + std::to_string(port_) + " did not start");
  }
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::url(std::string_view path) const { return loopbackUrl(port_, path); }

void LoopbackServer::on(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[{std::move(method), std::move(path)}] = std::move(handler);
}

std::vector<LoopbackServer::Received> LoopbackServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t LoopbackServer::receivedCount() const {
  std::lock_guard lock(mutex_);
  return received_.size();
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // Counts from the server's start, not from this call: with 2 requests recorded, a count of 3
  // needs one more.
  return changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
}

bool LoopbackServer::holdFor(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return stopping_; });
}

void LoopbackServer::dispatch(const httplib::Request& req, httplib::Response& res) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    received_.push_back({req.method, req.path, req.params, req.headers, req.body});
    auto it = handlers_.find({req.method, req.path});
    if (it == handlers_.end() && req.method == "HEAD") it = handlers_.find({"GET", req.path});
    // Copied so that it can run after the lock is released: a handler may call holdFor(), which
    // takes the same mutex, and on() may replace the entry meanwhile.
    if (it != handlers_.end()) handler = it->second;
  }
  changed_.notify_all();
  if (!handler) {
    res.status = 404;
    return;
  }
  handler(req, res);
}

ClosedPort::ClosedPort() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket_ < 0) throw std::runtime_error("closed port: no socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the system pick a free port; getsockname() then writes the chosen one into addr.
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(socket_);
    throw std::runtime_error("closed port: cannot bind 127.0.0.1");
  }
  // The port is stored in network byte order: bytes 1F 90 become 8080.
  port_ = ntohs(addr.sin_port);
}

ClosedPort::~ClosedPort() { ::close(socket_); }

std::string ClosedPort::url(std::string_view path) const { return loopbackUrl(port_, path); }

}  // namespace test_support
