// The ranking client against a server on 127.0.0.1: uploads, list and profile requests, the
// replies that update it, and short, empty and malformed replies.
#include "core/RankConnect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/log.h"
#include "framework/common_tool.h"
#include "framework/net_mgr.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::LoopbackServer;
using VURovev::Common::NetMgr;

// Builds a reply as the client expects it: the code in four bytes, lowest first, then the text.
// 20006 is 0x4E26 and gives the bytes 26 4E 00 00.
std::string frame(uint32_t code, const std::string& text) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((code >> (8 * i)) & 255);
  return out + text;
}

// Each test gets its own server, channel and client. The client works on the channel by reference,
// which sets the order of building and taking down.
struct RankFixture : ::testing::Test {
  test_support::TempDir ids;
  LoopbackServer server;
  // The request code is appended to this address, so code 20006 arrives at the path ending in
  // GameStaticData20006.
  std::string base = server.url("/GameStatic.asmx/GameStaticData");
  std::unique_ptr<NetMgr> net;
  std::unique_ptr<RankConnect> rank;
  std::vector<std::string> errors;
  VURovev::Common::Callback<const std::string&> onError = [this](const std::string& e) { errors.push_back(e); };

  void SetUp() override {
    // Set before the channel and the client exist, so that the machine's ID is kept in the
    // temporary folder.
    VURovev::Common::CommonTool::SetDeviceIdFolder(ids.path());
    net = std::make_unique<NetMgr>(base);
    net->ResisterErrorListener(onError);
    rank = std::make_unique<RankConnect>(*net, 1, "1");
  }
  void TearDown() override {
    // The client goes before the channel it was built on.
    rank.reset();
    net.reset();
    VURovev::Common::CommonTool::SetDeviceIdFolder({});
  }
  void reply(const std::string& path, std::string body) {
    // The handler outlives this call, so it needs its own copy of the body.
    server.post(path, [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/octet-stream");
    });
  }
  // Polls the channel until nothing is awaited.
  void settle() {
    auto until = std::chrono::steady_clock::now() + 10s;
    while (net->PendingCount() > 0 && std::chrono::steady_clock::now() < until) {
      // Replies are delivered from OnUpdate, so without this polling no handler would run.
      net->OnUpdate();
      std::this_thread::sleep_for(2ms);
    }
    // A failed ASSERT leaves only this function; the test itself goes on with its own checks.
    ASSERT_EQ(net->PendingCount(), 0u);
  }
};

TEST_F(RankFixture, RequestsCarryTheirCodesAndFieldsInOrder) {
  // The ID differs from one device folder to the next, so the expected bodies are put together
  // around it.
  std::string machine = VURovev::Common::CommonTool::GetMachineID();
  reply("/GameStatic.asmx/GameStaticData20006", frame(20006, ""));
  rank->SendQuest(1);
  // Finishing the first request before sending the second fixes the order in which the server
  // records them.
  settle();
  rank->SendRequest(12.5f, 2);
  // No reply is set up for code 20005. Only the arrival of the upload matters, so the test waits
  // for the server and does not settle.
  ASSERT_TRUE(server.waitForRequests(2));
  auto got = server.received();
  EXPECT_EQ(got[0].path, "/GameStatic.asmx/GameStaticData20006");
  // Bodies are compared as text, so the order of the fields is part of what is checked. KindID 1
  // and the nickname "1" below come from the client's constructor.
  EXPECT_EQ(got[0].body, R"({"KindID":1,"Machine":")" + machine + R"(","rankType":1})");
  EXPECT_EQ(got[1].path, "/GameStatic.asmx/GameStaticData20005");
  EXPECT_EQ(got[1].body, R"({"KindID":1,"Machine":")" + machine + R"(","NickName":"1","RankType":2,"Num":12.5})");
}

TEST_F(RankFixture, ListReplyReachesTheHandler) {
  reply("/GameStatic.asmx/GameStaticData20006",
        frame(20006, R"({"list": [{"Rank": 1, "NickName": "阿明", "Num": 88.5, "CountryID": 86, "Machine": "m"}],
                         "UserRank": 7, "UserNickName": "1", "UserNum": 3, "UserCountryID": 1, "RankType": 1})"));
  std::vector<std::optional<GameRankList>> got;
  // A copy of each list is kept, because the argument is only a reference for the length of the
  // call.
  rank->afterGetResult = [&](const std::optional<GameRankList>& l) { got.push_back(l); };
  rank->SendQuest(1);
  settle();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0]);
  ASSERT_EQ(got[0]->list.size(), 1u);
  EXPECT_EQ(got[0]->list[0].NickName, "阿明");
  EXPECT_FLOAT_EQ(got[0]->list[0].Num, 88.5f);
  EXPECT_EQ(got[0]->UserRank, 7);
}

TEST_F(RankFixture, ProfileRepliesUpdateTheClient) {
  reply("/GameStatic.asmx/GameStaticData20007", frame(20007, R"({"KindID": 1, "Machine": "m", "CountryID": 86})"));
  reply("/GameStatic.asmx/GameStaticData20008", frame(20008, R"({"KindID": 1, "Machine": "m", "NickName": "小王"})"));
  std::vector<int> countries;
  std::vector<std::string> nicks;
  rank->changeCountry = [&](int c) { countries.push_back(c); };
  rank->changeNickName = [&](const std::string& n) { nicks.push_back(n); };
  // Sends 44 while the server answers 86, so the checks can tell the value set locally from the
  // one taken out of the reply. The nicknames differ for the same reason.
  rank->SendCountryID(44);
  EXPECT_EQ(rank->countryID, 44);  // set at once, before the server answers
  rank->SendNickname("abc");
  EXPECT_EQ(rank->nickName, "abc");
  settle();
  EXPECT_EQ(rank->countryID, 86);
  EXPECT_EQ(rank->nickName, "小王");
  // Each callback runs once, with the server's value; setting the local value does not call it.
  EXPECT_EQ(countries, std::vector<int>{86});
  EXPECT_EQ(nicks, std::vector<std::string>{"小王"});
}

TEST_F(RankFixture, ShortEmptyMalformedAndFailedRepliesChangeNothing) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    int listCalls;      // afterGetResult calls for a 20006 request
    bool listIsNull;
  };
  // A reply with nothing after its code still reaches the handler, with no list. The others never
  // do: "\x26\x4e" is just the first two of the four code bytes, with its length given explicitly,
  // and the rest have a body that cannot be read or a failed status.
  const std::vector<Case> cases = {
      {"code only", 200, frame(20006, ""), 1, true},
      {"shorter than the code", 200, std::string("\x26\x4e", 2), 0, false},
      {"malformed body", 200, frame(20006, "{\"list\": [1,"), 0, false},
      {"wrong field kind", 200, frame(20006, R"({"UserRank": "first"})"), 0, false},
      {"server error", 500, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.post("/GameStatic.asmx/GameStaticData20006", [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "application/octet-stream");
    });
    int calls = 0;
    // Stays false when the handler is not called, which is why those rows expect false.
    bool null = false;
    rank->afterGetResult = [&](const std::optional<GameRankList>& l) {
      ++calls;
      null = !l;
    };
    errors.clear();
    rank->SendQuest(1);
    settle();
    EXPECT_EQ(calls, c.listCalls);
    EXPECT_EQ(null, c.listIsNull);
    // Only the failed HTTP request reaches the error listener. A reply that arrives but cannot be
    // read is dropped without calling it.
    EXPECT_EQ(errors.size(), c.status == 200 ? 0u : 1u);
  }
  // A country reply without body, or one that cannot be read, keeps the local value.
  reply("/GameStatic.asmx/GameStaticData20007", frame(20007, ""));
  rank->SendCountryID(5);
  settle();
  // The value set when sending stays, since the reply brought nothing to replace it.
  EXPECT_EQ(rank->countryID, 5);
  reply("/GameStatic.asmx/GameStaticData20008", frame(20008, "not json"));
  rank->SendNickname("abc");
  settle();
  EXPECT_EQ(rank->nickName, "abc");
  // A failed request leaves the value set before it.
  server.post("/GameStatic.asmx/GameStaticData20008",
              [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  rank->SendNickname("def");
  settle();
  EXPECT_EQ(rank->nickName, "def");
}

TEST_F(RankFixture, ListenersGoWithTheClient) {
  reply("/GameStatic.asmx/GameStaticData20007", frame(20007, R"({"CountryID": 9})"));
  // Destroying the client has to take its listeners off the channel, which itself lives on.
  rank.reset();
  // The codes are free again: a new client registers its own listeners.
  RankConnect second(*net, 3, "x");
  second.SendCountryID(4);
  settle();
  // The 9 can only have come through the new client's own listener, as it set 4 itself when
  // sending.
  EXPECT_EQ(second.countryID, 9);
}

}  // namespace
