#pragma once
// HTTP requests whose completion is noticed by polling once per frame, so every callback runs on
// the main thread inside OnUpdate.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/http_client.h"
#include "framework/json_message.h"

namespace VURovev::Common {

class WebChannel {
 public:
  // An empty error means success; the body is then the response's bytes.
  using Completion = std::function<void(const std::string& error, std::optional<Bytes> data)>;

  static constexpr int kSendTimeoutMs = 30000;   // fire and forget
  static constexpr int kQuestTimeoutMs = 15000;  // a reply is awaited
  static constexpr int kGetTimeoutMs = 600000;
  // An awaited reply is one message (a ranking list, the promotion list): a few kilobytes. Past
  // this it is refused, not stored.
  static constexpr std::size_t kMaxReplyBytes = 256u << 10;

  struct SendStruct {
    std::unique_ptr<engine::HttpAsync> request;
    Completion callback;
    void Dispose();
  };

  WebChannel() = default;
  ~WebChannel();
  WebChannel(const WebChannel&) = delete;
  WebChannel& operator=(const WebChannel&) = delete;

  // POSTs the bytes raw. With a callback the reply is awaited (15 s, at most kMaxReplyBytes);
  // without one the outcome is never looked at (30 s).
  void Send(const std::string& url, const Bytes& data, Completion callback);
  void Get(const std::string& url, Completion callback);
  // A GET with its own time-out and a cap on the reply's size (a longer reply fails).
  void Get(const std::string& url, Completion callback, int timeoutMs, std::size_t maxBytes);
  // Completes the finished requests in the order they were started.
  void OnUpdate() {
    if (!ssPool.empty() || !unwatched_.empty()) step();  // else nothing in flight
  }
  // Drops every awaited request; their callbacks are never called.
  void Clear();

  size_t PendingCount() const { return ssPool.size(); }

 private:
  void step();
  std::vector<SendStruct> ssPool;
  // Fire-and-forget transfers, held only so that they are not cancelled before they finish.
  std::vector<std::unique_ptr<engine::HttpAsync>> unwatched_;
};

}  // namespace VURovev::Common
