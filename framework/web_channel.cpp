/*
 * Starts each HTTP request at once and hands over its outcome later, when step finds it done.
 * Requests with an awaited outcome wait in ssPool, posts without a callback in unwatched_, where
 * step only discards the finished ones. Clear empties the first list alone, so plain posts stay in
 * flight until they end or the channel is destroyed.
 */
#include "framework/web_channel.h"

#include <algorithm>

namespace VURovev::Common {

void WebChannel::SendStruct::Dispose() {
  request.reset();
  callback = nullptr;
}

WebChannel::~WebChannel() { Clear(); }

void WebChannel::Send(const std::string& url, const Bytes& data, Completion callback) {
  engine::HttpRequest r;
  r.method = "POST";
  r.url = url;
  r.body.assign(data.begin(), data.end());
  r.timeoutMs = callback ? kQuestTimeoutMs : kSendTimeoutMs;
  if (callback) r.maxResponseBytes = kMaxReplyBytes;
  auto request = std::make_unique<engine::HttpAsync>();
  request->start(std::move(r));
  if (callback)
    ssPool.push_back({std::move(request), std::move(callback)});
  else
    unwatched_.push_back(std::move(request));
}

void WebChannel::Get(const std::string& url, Completion callback) {
  Get(url, std::move(callback), kGetTimeoutMs, engine::HttpRequest{}.maxResponseBytes);
}

void WebChannel::Get(const std::string& url, Completion callback, int timeoutMs, std::size_t maxBytes) {
  engine::HttpRequest r;
  r.method = "GET";
  r.url = url;
  r.timeoutMs = timeoutMs;
  r.maxResponseBytes = maxBytes;
  auto request = std::make_unique<engine::HttpAsync>();
  request->start(std::move(r));
  ssPool.push_back({std::move(request), std::move(callback)});
}

void WebChannel::step() {
  std::erase_if(unwatched_, [](const auto& r) { return r->isDone(); });
  // After an erase i stays put, since the next request has moved into its place; the size is read
  // afresh because a callback may have changed the list.
  for (size_t i = 0; i < ssPool.size();) {
    if (!ssPool[i].request->isDone()) {
      ++i;
      continue;
    }
    // Out of the list before the callback runs: it may send again or clear the channel.
    SendStruct done = std::move(ssPool[i]);
    ssPool.erase(ssPool.begin() + static_cast<std::ptrdiff_t>(i));
    const engine::HttpResponse& response = done.request->response();
    if (done.callback) {
      if (response.ok())
        done.callback("", Bytes(response.body.begin(), response.body.end()));
      else
        done.callback(response.failure(), std::nullopt);
    }
    // response refers into done.request, so the request is released only after the callback has
    // used it.
    done.Dispose();
  }
}

void WebChannel::Clear() {
  // Moved out first, so ssPool is already empty if destroying a callback runs code that reaches
  // this channel.
  std::vector<SendStruct> dropped = std::move(ssPool);
  ssPool.clear();
  for (auto& s : dropped) s.Dispose();
}

}  // namespace VURovev::Common
