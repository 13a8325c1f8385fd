// Replies no message can hold: refused with a logged reason, never the end of the program.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/platform/desktop_sdk.h"
#include "framework/json_message.h"
#include "framework/net_mgr.h"

namespace {

using VURovev::Common::Bytes;
using VURovev::Common::JsonMessage;

struct Score : JsonMessage {
  int32_t Code = 0;
  float Value = 0;
  MESSAGE_FIELDS(Code, Value)
};

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(ReplyLimits, ANumberNoTypeHoldsIsAnUnreadableReplyNotACrash) {
  // Numbers past every number type were thrown as something other than a parse error and ended
  // the program (found while fuzzing the template reader, which shares the JSON parser).
  for (const char* text : {R"({"Code": 1E99999})", R"({"Value": -7E777777})", "[1e400]"}) {
    SCOPED_TRACE(text);
    engine::LogCapture log;
    EXPECT_FALSE(JsonMessage::Deserialize<Score>(bytes(text)));
    EXPECT_TRUE(log.contains("cannot read a")) << (log.lines().empty() ? "" : log.lines()[0].text);
  }
  // Through the channel: the listener hears the reply and reads nothing from it.
  VURovev::Common::NetMgr net("http://127.0.0.1:9/");
  int heard = 0, read = 0;
  net.RegisterListener(1, 1, [&](const std::optional<Bytes>& body) {
    ++heard;
    if (JsonMessage::Deserialize<Score>(body)) ++read;
  });
  Bytes reply = {0x11, 0x27, 0, 0};  // code 10001
  for (char c : std::string(R"({"Code":1E99999})")) reply.push_back(static_cast<uint8_t>(c));
  engine::LogCapture log;
  net.OnDataCallBack("", reply);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(read, 0);

  // The desktop SDK's settings file takes the same care.
  EXPECT_THROW(engine::DesktopSdkSettings::parse(R"({"adSeconds": 1E99999})", "sdk.json"), std::runtime_error);
}

}  // namespace
