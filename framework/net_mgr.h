#pragma once
// The message channel to the statistics and ranking server. A request is POSTed to the base
// address followed by its message code (main * 10000 + sub) in decimal; its body is the message's
// JSON passed byte by byte through the send table. A reply passes through the receive table; its
// first four bytes (little-endian) name the code of the listener that gets the rest.
//
// The two substitution tables are a setting of the channel and must be the server's own.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/callback.h"
#include "framework/json_message.h"
#include "framework/web_channel.h"

namespace VURovev::Common {

struct ByteMaps {
  // send[b] is the byte sent in place of byte b; recv[b] the byte delivered in place of received b.
  std::array<uint8_t, 256> send;
  std::array<uint8_t, 256> recv;
  static ByteMaps identity();
};

class NetMgr {
 public:
  static constexpr uint32_t MAINNUM = 10000;
  // The port and path of the statistics server; its host is a setting of the game.
  static constexpr int kStatisticsPort = 8830;
  static constexpr std::string_view kStatisticsPath = "/GameStatic.asmx/GameStaticData";
  static std::string StatisticsAddress(std::string_view host);

  using Listener = Callback<const std::optional<Bytes>&>;
  using ErrorListener = Callback<const std::string&>;

  explicit NetMgr(std::string url, ByteMaps maps = ByteMaps::identity());

  static uint32_t MessageCode(uint32_t main, uint32_t sub) { return main * MAINNUM + sub; }
  std::string AddressOf(uint32_t main, uint32_t sub) const;

  // Fire and forget. A message whose class declares no id pair is not sent.
  void Send(const IMessage& data);
  void Send(uint32_t main, uint32_t sub, std::optional<Bytes> data);
  // Sends and hands the reply to the listener its code names.
  void Quest(const IMessage& data);
  void Quest(uint32_t main, uint32_t sub, std::optional<Bytes> data);

  Bytes HandleSendData(std::optional<Bytes> data) const;
  void MapperBuffer(Bytes& buffer) const;
  void UnmapperBuffer(Bytes& buffer) const;
  void OnDataCallBack(const std::string& erro, std::optional<Bytes> data);

  // A code keeps its first listener; a second one is refused.
  void RegisterListener(uint32_t main, uint32_t sub, Listener handler);
  void UnRegisterListener(uint32_t main, uint32_t sub);
  void ResisterErrorListener(ErrorListener handler);
  // Removes the most recently added entry equal to the handler.
  void UnResisterErrorListener(const ErrorListener& handler);

  // Called once per frame by the owner.
  void OnUpdate() { webchannel.OnUpdate(); }
  // Drops the awaited requests and every listener; the error listeners stay.
  void Clear();

  const std::string& Url() const { return url; }
  size_t PendingCount() const { return webchannel.PendingCount(); }

 private:
  std::map<uint32_t, Listener> callBackLiseners;
  std::vector<ErrorListener> ErrorCall;
  WebChannel webchannel;
  std::string url;
  ByteMaps maps_;
};

}  // namespace VURovev::Common
