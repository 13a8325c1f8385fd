// The HTTP message channel against a server on 127.0.0.1: addresses, substituted bodies, reply
// framing and listener routing, errors, and clearing.
#include "framework/net_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "engine/log.h"
#include "framework/data_base.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"
#include "support/loopback_server.h"

namespace {

using namespace std::chrono_literals;
using VURovev::Common::ByteMaps;
using VURovev::Common::Bytes;
using VURovev::Common::JsonMessage;
using VURovev::Common::NetMgr;
using test_support::LoopbackServer;

// A made-up scramble and its inverse; the server side uses the same pair.
ByteMaps syntheticMaps() {
  ByteMaps m{};
  // Multiplying by 167 and adding 13, modulo 256, gives a different result for each byte because
  // 167 is odd: 0 becomes 13, 1 becomes 180, 2 becomes 91. An even factor would send two bytes to
  // the same value, and recv could not undo it.
  for (int b = 0; b < 256; ++b) m.send[b] = static_cast<uint8_t>(b * 167 + 13);
  // Needs the finished send table: send[0] is 13, so recv[13] becomes 0.
  for (int b = 0; b < 256; ++b) m.recv[m.send[b]] = static_cast<uint8_t>(b);
  return m;
}
// Shared by the fixture's NetMgr and the server-side helpers, so both ends of the channel agree on
// the bytes.
const ByteMaps kMaps = syntheticMaps();

// Turns what a client sent back into plain text. The cast to uint8_t matters, since char may be
// signed and bytes from 0x80 up would otherwise give a negative index.
std::string unscramble(const std::string& wire) {
  std::string plain = wire;
  for (char& c : plain) c = static_cast<char>(kMaps.recv[static_cast<uint8_t>(c)]);
  return plain;
}
// What the server sends: the four code bytes, little-endian, then the text, scrambled.
std::string frame(uint32_t code, const std::string& text) {
  std::string plain;
  // Lowest byte first: 20007 is 0x4E27, so the loop appends 27, 4E, 00, 00. The scrambling below
  // covers these four bytes as well as the text.
  for (int i = 0; i < 4; ++i) plain += static_cast<char>((code >> (8 * i)) & 255);
  plain += text;
  for (char& c : plain) c = static_cast<char>(kMaps.send[static_cast<uint8_t>(c)]);
  return plain;
}
void reply(httplib::Response& res, const std::string& body) { res.set_content(body, "application/octet-stream"); }

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

struct RankQuest : JsonMessage {
  MESSAGE_ID(RankQuest, KRGame::Base::MessageID::MainID_Game, KRGame::Base::MessageID::SubID_RankQuest)
  int32_t KindID = 1;
  std::string Machine = "m";
  MESSAGE_FIELDS(KindID, Machine)
};
// Inherits RankQuest's fields and its id but declares no MESSAGE_ID itself, which is what the
// channel is expected to notice.
struct NoId : RankQuest {};

struct RankReply : JsonMessage {
  // The defaults are values no test reply carries, so a field that the JSON leaves out can be told
  // from one that was read.
  int32_t Rank = -1;
  std::string Name = "none";
  MESSAGE_FIELDS(Rank, Name)
};

// Each test gets its own server and its own manager, so listeners and awaited requests do not
// carry over from one test to the next.
class Channel : public ::testing::Test {
 protected:
  std::string base() const { return server.url(std::string(NetMgr::kStatisticsPath)); }
  std::string path(uint32_t code) const { return std::string(NetMgr::kStatisticsPath) + std::to_string(code); }
  // Polls once per "frame" until nothing is awaited; guards against a hang only.
  void pollUntilIdle(NetMgr& net) {
    // The steady clock keeps the limit at 30 seconds even if the system time is changed during the
    // run.
    auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (net.PendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
      net.OnUpdate();
      std::this_thread::sleep_for(1ms);
    }
    // A fatal assertion in a helper leaves only the helper. The calling test goes on after a
    // timeout and its own checks then run too.
    ASSERT_EQ(net.PendingCount(), 0u);
  }

  // Must stay declared before net: base() asks the server for its address while net is being
  // initialised. It is also destroyed after net, as members go in reverse order.
  LoopbackServer server;
  NetMgr net{base(), kMaps};
};

TEST_F(Channel, PostsToTheBaseAddressFollowedByTheMessageCode) {
  EXPECT_EQ(NetMgr::StatisticsAddress("stats.example"), "http://stats.example:8830/GameStatic.asmx/GameStaticData");
  // The code is the main id times 10000 plus the sub id: 2 and 6 give 20006, 1 and 0 give 10000.
  EXPECT_EQ(net.AddressOf(2, 6), base() + "20006");
  EXPECT_EQ(net.AddressOf(1, 0), base() + "10000");
  server.post(path(20006), [](const httplib::Request&, httplib::Response& res) { reply(res, ""); });
  server.post(path(10000), [](const httplib::Request&, httplib::Response& res) { reply(res, ""); });

  net.Quest(RankQuest{});
  net.Send(1, 0, std::nullopt);
  pollUntilIdle(net);
  // The poll above waits for the Quest alone. Send is not counted as pending, so its request may
  // still be on the way and has to be waited for on the server side.
  ASSERT_TRUE(server.waitForRequests(2));
  auto seen = server.received();
  // The two requests may arrive in either order. Sorting by descending path puts 20006 at index 0
  // and 10000 at index 1.
  std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.path > b.path; });
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, path(20006));
  EXPECT_NE(seen[0].body, R"({"KindID":1,"Machine":"m"})");  // it travels scrambled
  EXPECT_EQ(unscramble(seen[0].body), R"({"KindID":1,"Machine":"m"})");
  EXPECT_EQ(seen[1].path, path(10000));
  EXPECT_EQ(seen[1].body, "");
}

TEST_F(Channel, RepliesGoToTheListenerTheirCodeNames) {
  // A query of rank 20006 answered as 20007: the reply's own code picks the listener.
  server.post(path(20006), [](const httplib::Request&, httplib::Response& res) {
    // The JSON says "rank" while the field is Rank, so names match without regard to case. "other"
    // has no field and is skipped, and Name, which is absent, keeps its default.
    reply(res, frame(20007, R"({"rank":4,"other":true})"));
  });
  std::optional<RankReply> got;
  int wrong = 0;
  net.RegisterListener(2, 6, [&](const std::optional<Bytes>&) { ++wrong; });
  net.RegisterListener(2, 7, [&](const std::optional<Bytes>& body) { got = JsonMessage::Deserialize<RankReply>(body); });

  net.Quest(RankQuest{});
  pollUntilIdle(net);
  EXPECT_EQ(wrong, 0);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->Rank, 4);
  EXPECT_EQ(got->Name, "none");
}

TEST_F(Channel, TheFourCodeBytesAreLittleEndianAndTheBodyMayBeEmptyOrShort) {
  struct Case {
    std::string body;  // what the reply carries after its code
    // nullopt means the listener is called without a body, which differs from being called with an
    // empty one.
    std::optional<std::string> delivered;
  };
  const Case cases[] = {{"", std::nullopt}, {"x", "x"}, {"{}", "{}"}};
  for (const Case& c : cases) {
    server.post(path(20006), [&](const httplib::Request&, httplib::Response& res) { reply(res, frame(20006, c.body)); });
    int calls = 0;
    std::optional<Bytes> seen;
    // A code keeps its first listener, so without this the second round's registration would be
    // refused. In the first round there is nothing to remove, and the call does no harm.
    net.UnRegisterListener(2, 6);
    net.RegisterListener(2, 6, [&](const std::optional<Bytes>& body) {
      ++calls;
      seen = body;
    });
    net.Quest(2, 6, Bytes{'q'});
    pollUntilIdle(net);
    ASSERT_EQ(calls, 1) << c.body;
    if (c.delivered)
      EXPECT_EQ(text(*seen), *c.delivered);
    else
      EXPECT_FALSE(seen.has_value());
  }
  // 20006 is 0x4E26: the bytes 26 4E 00 00.
  std::string f = unscramble(frame(20006, ""));
  // The length is given because the expected text holds zero bytes; built from the pointer alone,
  // the string would end after 26 4E.
  EXPECT_EQ(f, std::string("\x26\x4E\x00\x00", 4));
}

TEST_F(Channel, RepliesTooShortForTheirCodeAreDroppedWithALogLine) {
  int calls = 0;
  net.RegisterListener(0, 0, [&](const std::optional<Bytes>&) { ++calls; });  // code 0, what zero bytes would read as
  // Zero and two bytes are both less than the four a code takes. The second string needs its
  // explicit length only to state its size plainly.
  for (std::string body : {std::string(""), std::string("\x01\x02", 2)}) {
    server.post(path(20006), [body](const httplib::Request&, httplib::Response& res) { reply(res, body); });
    engine::LogCapture log;
    net.Quest(2, 6, std::nullopt);
    pollUntilIdle(net);
    EXPECT_TRUE(log.contains("dropped a reply of " + std::to_string(body.size()) + " bytes")) << body.size();
  }
  EXPECT_EQ(calls, 0);
  // Calls the reply handler directly with neither an error nor data, and that must not reach the
  // listener for code 0 either.
  net.OnDataCallBack("", std::nullopt);
  EXPECT_EQ(calls, 0);
}

TEST_F(Channel, FailuresReachEachErrorListenerOnceAndNeverTheListener) {
  server.post(path(20006), [](const httplib::Request&, httplib::Response& res) {
    // The body is a well-formed reply for 20006, so only the status can make this a failure.
    res.status = 500;
    reply(res, frame(20006, "{}"));
  });
  std::vector<std::string> first, second;
  // Both are kept as named objects because UnResisterErrorListener must later be handed the same
  // listener that was registered.
  NetMgr::ErrorListener a = [&](const std::string& e) { first.push_back(e); };
  NetMgr::ErrorListener b = [&](const std::string& e) { second.push_back(e); };
  int listened = 0;
  net.RegisterListener(2, 6, [&](const std::optional<Bytes>&) { ++listened; });
  net.ResisterErrorListener(a);
  net.ResisterErrorListener(b);

  net.Quest(RankQuest{});
  pollUntilIdle(net);
  EXPECT_EQ(first, (std::vector<std::string>{"HTTP status 500"}));
  EXPECT_EQ(second, first);

  net.UnResisterErrorListener(a);
  net.UnResisterErrorListener([](const std::string&) {});  // never registered: nothing
  net.Quest(RankQuest{});
  pollUntilIdle(net);
  EXPECT_EQ(first.size(), 1u);
  // The second failure reached b alone: first stays at one entry and second grows to two.
  EXPECT_EQ(second.size(), 2u);
  EXPECT_EQ(listened, 0);

  // Here no HTTP answer exists at all. The error text depends on the platform, so the test checks
  // only that b received a third, non-empty message.
  test_support::ClosedPort closed;
  NetMgr nowhere(closed.url("/x"), kMaps);
  nowhere.ResisterErrorListener(b);
  nowhere.Quest(RankQuest{});
  pollUntilIdle(nowhere);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_FALSE(second.back().empty());
}

TEST_F(Channel, ClearDropsAwaitedRequestsAndEveryListener) {
  server.post(path(20006), [this](const httplib::Request&, httplib::Response& res) {
    // Holds the reply back so that the request is still awaited when Clear runs.
    server.holdFor(30s);
    reply(res, frame(20006, "{}"));
  });
  int calls = 0, errors = 0;
  net.RegisterListener(2, 6, [&](const std::optional<Bytes>&) { ++calls; });
  net.ResisterErrorListener([&](const std::string&) { ++errors; });
  net.Quest(RankQuest{});
  // Clear should drop a request that is already under way, so the test waits until the server has
  // it.
  ASSERT_TRUE(server.waitForRequests(1));
  net.Clear();
  EXPECT_EQ(net.PendingCount(), 0u);
  // One more poll gives a dropped request the chance to report; neither counter may move.
  net.OnUpdate();
  std::string late = frame(20006, "{}");
  net.OnDataCallBack("", Bytes(late.begin(), late.end()));  // no listener is left for it
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(errors, 0);
}

TEST_F(Channel, ASecondListenerForACodeIsRefusedAndLoggedOnTheNetChannel) {
  server.post(path(20007), [](const httplib::Request&, httplib::Response& res) { reply(res, frame(20007, "")); });
  int first = 0, second = 0;
  LogHelper::Init();
  engine::LogCapture log;
  net.RegisterListener(2, 7, [&](const std::optional<Bytes>&) { ++first; });
  net.RegisterListener(2, 7, [&](const std::optional<Bytes>&) { ++second; });
  // This is set on the class, not on net, so it outlives the fixture. The refusal was logged at
  // registration, before this call, and the capture still holds it.
  XDebug::SetLogActive(LogHelper::NOLOG);
  net.Quest(2, 7, std::nullopt);
  pollUntilIdle(net);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // The log line names the code by its two parts, main id 2 and sub id 7.
  EXPECT_TRUE(log.contains("[net]Registered Listener:2_7_"));
}

TEST_F(Channel, AMessageWithoutItsOwnIdIsNotSent) {
  net.Quest(NoId{});
  net.Send(NoId{});
  // Neither call above left anything awaited. For Quest this shows the refusal, since an accepted
  // Quest counts as pending until its reply is polled.
  EXPECT_EQ(net.PendingCount(), 0u);
  net.Send(RankQuest{});  // fire and forget: not awaited, but it does go out
  EXPECT_EQ(net.PendingCount(), 0u);
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(server.received()[0].path, path(20006));
}

}  // namespace

namespace {

// A ranking list or the promotion list is one message: a reply of megabytes (a 10 MiB nickname)
// is refused, never stored.
TEST(WebChannel, AnAwaitedReplyPastTheSizeOfAMessageIsRefused) {
  test_support::LoopbackServer server;
  // Exactly the limit, which must still be accepted: the bound is inclusive.
  const std::string fits(VURovev::Common::WebChannel::kMaxReplyBytes, 'a');
  server.post("/fits", [&](const httplib::Request&, httplib::Response& res) { reply(res, fits); });
  server.post("/huge", [](const httplib::Request&, httplib::Response& res) { reply(res, std::string(10u << 20, 'n')); });
  VURovev::Common::WebChannel channel;
  std::map<std::string, std::string> outcomes;
  // The replies may finish in either order, so the outcomes are kept by path. Each callback copies
  // p, because the loop variable changes before the callbacks run.
  for (const char* p : {"/fits", "/huge"})
    channel.Send(server.url(p), Bytes{'{', '}'}, [&outcomes, p](const std::string& error, std::optional<Bytes> data) {
      // data may be read only when error is empty; a failure brings the message instead of a body.
      outcomes[p] = error.empty() ? "body of " + std::to_string(data->size()) : error;
    });
  auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (channel.PendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
    channel.OnUpdate();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(outcomes["/fits"], "body of " + std::to_string(fits.size()));
  EXPECT_NE(outcomes["/huge"].find("longer than"), std::string::npos) << outcomes["/huge"];
}

TEST(WebChannel, GetHandsTheBodyOrTheFailureToItsCallbackOnTheNextPoll) {
  test_support::LoopbackServer server;
  server.get("/ADRuleCfg.json", [](const httplib::Request&, httplib::Response& res) { reply(res, "{\"rules\":[]}"); });
  VURovev::Common::WebChannel channel;
  std::vector<std::string> outcomes;
  auto record = [&](const std::string& error, std::optional<Bytes> data) {
    outcomes.push_back(error.empty() ? "body:" + text(*data) : "error:" + error);
  };
  channel.Get(server.url("/ADRuleCfg.json"), record);
  // No handler is set for this path, so the server answers 404 and the callback gets the status as
  // its error.
  channel.Get(server.url("/missing"), record);
  auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (channel.PendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
    channel.OnUpdate();
    std::this_thread::sleep_for(1ms);
  }
  // Completion order is not fixed. After sorting, "body:" comes before "error:" whichever request
  // ended first.
  std::sort(outcomes.begin(), outcomes.end());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"body:{\"rules\":[]}", "error:HTTP status 404"}));
  EXPECT_EQ(server.received().at(0).method, "GET");
}

}  // namespace
