#pragma once
// The one HTTP client of the game: a blocking request with a time-out, and a polled asynchronous
// request for code that must not stall a frame. Failures never throw; they come back as status 0
// with an error text that names the request.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  // "GET", "POST", "HEAD" or any other method token. A non-empty body is always sent.
  std::string method = "GET";
  // Only http:// and https:// addresses are accepted.
  std::string url;
  // Sent as given; a header named here replaces the client's own default of that name.
  std::vector<std::pair<std::string, std::string>> headers;
  // Raw bytes; may be empty or hold NULs.
  std::string body;
  // The whole exchange, connecting included. 0 or less: no limit.
  int timeoutMs = 3000;
  // Redirects come back as they are unless this is set.
  bool followRedirects = false;
  // A longer reply is refused, so a broken server cannot exhaust memory.
  std::size_t maxResponseBytes = 64u << 20;
};

struct HttpResponse {
  // 0 when no response arrived (refused, timed out, no such host, cancelled, bad request).
  int status = 0;
  // Every header of the final response, in arrival order.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Empty when a response arrived, whatever its status.
  std::string error;

  // A response arrived and its status is 2xx.
  bool ok() const;
  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
  // Why this is not ok(): the error text, or "HTTP status N"; empty when ok().
  std::string failure() const;
};

// Blocks the calling thread until the reply, an error or the time-out.
HttpResponse httpRequest(const HttpRequest& request);

// One request at a time on a worker thread; the owner polls isDone() (e.g. once per frame) and
// then reads response() on its own thread. Cancelling or destroying ends the transfer at once;
// neither waits for the network.
class HttpAsync {
 public:
  HttpAsync();
  ~HttpAsync();
  HttpAsync(const HttpAsync&) = delete;
  HttpAsync& operator=(const HttpAsync&) = delete;
  // Moving hands the transfer over; a transfer held by the target is cancelled first.
  HttpAsync(HttpAsync&&) noexcept;
  HttpAsync& operator=(HttpAsync&&) noexcept;

  // Starts the request; a request still in flight is cancelled first.
  void start(HttpRequest request);
  // The request has started and has not finished yet.
  bool isRunning() const;
  // The last started request has finished (including by error or cancel).
  bool isDone() const;
  // The finished response; before that, a placeholder with status 0 and an error text.
  const HttpResponse& response() const;
  // Ends the transfer soon; the response then says "cancelled". No effect once done.
  void cancel();

 private:
  struct Transfer;
  void finishCurrent();
  std::unique_ptr<Transfer> current_;
};

}  // namespace engine
