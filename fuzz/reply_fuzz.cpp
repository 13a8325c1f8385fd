// Replies of the message channel from untrusted bytes: unmapped, routed by their code and read
// into messages of every field kind. Any outcome but a message or a logged refusal is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "framework/json_message.h"
#include "framework/net_mgr.h"

namespace {

using VURovev::Common::Bytes;
using VURovev::Common::JsonMessage;

struct Entry : JsonMessage {
  int32_t Rank = 0;
  std::string Name;
  float Score = 0;
  MESSAGE_FIELDS(Rank, Name, Score)
};

struct Reply : JsonMessage {
  int32_t Code = 0;
  uint8_t Flags = 0;
  int64_t Stamp = 0;
  double Ratio = 0;
  bool Ok = false;
  std::optional<std::string> Machine;
  std::vector<Entry> Entries;
  std::vector<std::vector<int16_t>> Grid;
  MESSAGE_FIELDS(Code, Flags, Stamp, Ratio, Ok, Machine, Entries, Grid)
};

struct Fixture {
  VURovev::Common::NetMgr net{"http://127.0.0.1:9/"};
  size_t read = 0;
  Fixture() {
    engine::log::setConsole(false);
    // Codes 10000 + 1 and 20000 + 2, as the seeds carry them.
    net.RegisterListener(1, 1, VURovev::Common::NetMgr::Listener([this](const std::optional<Bytes>& body) {
      if (JsonMessage::Deserialize<Reply>(body)) ++read;
    }));
    net.RegisterListener(2, 2, VURovev::Common::NetMgr::Listener([this](const std::optional<Bytes>& body) {
      if (JsonMessage::Deserialize<Entry>(body)) ++read;
    }));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  f.net.OnDataCallBack("", Bytes(data, data + size));
  if (size > 0 && data[0] == 'E') f.net.OnDataCallBack(std::string(reinterpret_cast<const char*>(data), size), std::nullopt);
  return 0;
}
