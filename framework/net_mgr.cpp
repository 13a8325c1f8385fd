/*
 * Sends messages as web requests and hands the replies to registered listeners. Send and Quest
 * both end in webchannel.Send with a body encoded by HandleSendData; they differ in the callback,
 * which is null for Send and OnDataCallBack for Quest. A reply finds its listener by the code in
 * its own first bytes, not by the request that caused it, so the listener must be registered
 * before the reply arrives. A failed request reaches the error listeners instead.
 */
#include "framework/net_mgr.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "framework/log_helper.h"
#include "framework/type_name.h"
#include "framework/xdebug.h"

namespace VURovev::Common {

ByteMaps ByteMaps::identity() {
  ByteMaps m{};
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int b = 0; b < 256; ++b) m.send[b] = m.recv[b] = static_cast<uint8_t>(b);
  return m;
}

std::string NetMgr::StatisticsAddress(std::string_view host) {
  return fmt::format("http://{}:{}{}", host, kStatisticsPort, kStatisticsPath);
}

NetMgr::NetMgr(std::string u, ByteMaps maps) : url(std::move(u)), maps_(maps) {}

// The code follows the url with no separator: main 12 and sub 34 append "120034".
std::string NetMgr::AddressOf(uint32_t main, uint32_t sub) const { return url + std::to_string(MessageCode(main, sub)); }

void NetMgr::Send(const IMessage& data) {
  auto id = data.MessageID();
  if (!id) {
    XDebug::LogError(fmt::format("{} declares no message id; not sent", TypeNameOf(typeid(data))), LogHelper::Net);
    return;
  }
  Bytes bytes;
  data.ToData(bytes);
  Send(id->main, id->sub, std::move(bytes));
}

void NetMgr::Send(uint32_t main, uint32_t sub, std::optional<Bytes> data) {
  webchannel.Send(AddressOf(main, sub), HandleSendData(std::move(data)), nullptr);
}

void NetMgr::Quest(const IMessage& data) {
  auto id = data.MessageID();
  if (!id) {
    XDebug::LogError(fmt::format("{} declares no message id; not sent", TypeNameOf(typeid(data))), LogHelper::Net);
    return;
  }
  Bytes bytes;
  data.ToData(bytes);
  Quest(id->main, id->sub, std::move(bytes));
}

void NetMgr::Quest(uint32_t main, uint32_t sub, std::optional<Bytes> data) {
  // The callback captures this, so the manager must stay at the same address while a request is
  // pending.
  webchannel.Send(AddressOf(main, sub), HandleSendData(std::move(data)),
                  [this](const std::string& erro, std::optional<Bytes> reply) { OnDataCallBack(erro, std::move(reply)); });
}

Bytes NetMgr::HandleSendData(std::optional<Bytes> data) const {
  // Absent data becomes an empty body, so the request still goes out.
  Bytes bytes = data ? std::move(*data) : Bytes{};
  MapperBuffer(bytes);
  return bytes;
}

void NetMgr::MapperBuffer(Bytes& buffer) const {
  for (uint8_t& b : buffer) b = maps_.send[b];
}

void NetMgr::UnmapperBuffer(Bytes& buffer) const {
  for (uint8_t& b : buffer) b = maps_.recv[b];
}

void NetMgr::OnDataCallBack(const std::string& erro, std::optional<Bytes> data) {
  if (!erro.empty()) {
    std::vector<ErrorListener> handlers = ErrorCall;  // a handler may unregister itself
    for (const auto& h : handlers) h(erro);
    return;
  }
  // An absent reply counts as 0 bytes, so passing the size check also proves that data holds a
  // value and that bytes 0 to 3 exist.
  const size_t size = data ? data->size() : 0;
  if (size < 4) {
    engine::log::warning(fmt::format("NetMgr: dropped a reply of {} bytes, too short for its 4-byte message code", size));
    return;
  }
  Bytes& reply = *data;
  UnmapperBuffer(reply);
  // Each byte is widened before its shift so the top one cannot run into a sign bit. Decoded bytes
  // E2 D4 01 00 give 0x1D4E2 = 120034, the code of main 12, sub 34.
  const uint32_t code = uint32_t(reply[0]) | uint32_t(reply[1]) << 8 | uint32_t(reply[2]) << 16 | uint32_t(reply[3]) << 24;
  auto it = callBackLiseners.find(code);
  if (it == callBackLiseners.end()) return;
  std::optional<Bytes> body;
  // A reply of exactly four bytes gives the listener no body rather than an empty one.
  if (reply.size() > 4) body = Bytes(reply.begin() + 4, reply.end());
  Listener listener = it->second;  // a listener may unregister itself
  listener(body);
}

void NetMgr::RegisterListener(uint32_t main, uint32_t sub, Listener handler) {
  const uint32_t code = MessageCode(main, sub);
  if (callBackLiseners.count(code)) {
    XDebug::LogErrorFormat(LogHelper::Net, "Registered Listener:{0}_{1}_{2}", main, sub, handler.describe());
    return;
  }
  callBackLiseners.emplace(code, std::move(handler));
}

void NetMgr::UnRegisterListener(uint32_t main, uint32_t sub) { callBackLiseners.erase(MessageCode(main, sub)); }

void NetMgr::ResisterErrorListener(ErrorListener handler) { ErrorCall.push_back(std::move(handler)); }

void NetMgr::UnResisterErrorListener(const ErrorListener& handler) {
  // Testing before the decrement lets the unsigned index reach 0 without wrapping, and an empty
  // list skips the loop.
  for (size_t i = ErrorCall.size(); i-- > 0;)
    if (ErrorCall[i] == handler) {
      ErrorCall.erase(ErrorCall.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void NetMgr::Clear() {
  webchannel.Clear();
  callBackLiseners.clear();
}

}  // namespace VURovev::Common
