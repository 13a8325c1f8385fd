// Network time: one read per launch off the main thread, kept and moved on by the monotonic clock;
// the local clock stands in while it is pending and when it fails.
#include <gtest/gtest.h>

#include <thread>

#include "core/NetTime.h"
#include "core/save_world.h"
#include "engine/log.h"
#include "support/loopback_server.h"

namespace {
using namespace std::chrono_literals;
using core_test::MemorySave;
using test_support::ClosedPort;
using test_support::LoopbackServer;
using TimePoint = std::chrono::system_clock::time_point;

TimePoint utc(int y, unsigned m, unsigned d, int h, int min, int s) {
  using namespace std::chrono;
  return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s);
}

// Steps frames until the read has ended; guards against a hang only.
void stepUntilRead(engine::World& world, NetTime& net) {
  auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (net.state() == NetTime::State::Reading && std::chrono::steady_clock::now() < giveUp) {
    world.step();
    std::this_thread::sleep_for(1ms);
  }
}

TEST(NetTime, TheDateOfTheReplyIsKeptAndMovedOnByTheMonotonicClock) {
  for (const char* name : {"Date", "date", "DATE"}) {
    SCOPED_TRACE(name);
    LoopbackServer server;
    server.get("/", [name](const httplib::Request&, httplib::Response& res) {
      res.set_header(name, "Tue, 10 Mar 2026 08:49:37 GMT");
    });
    MemorySave save;
    auto& net = save.world().service<NetTime>();
    engine::LogCapture log;
    net.begin({.site = server.url("/"), .timeoutMs = 3000});
    stepUntilRead(save.world(), net);
    ASSERT_EQ(net.state(), NetTime::State::Known);
    EXPECT_EQ(net.now(), utc(2026, 3, 10, 8, 49, 37));
    save.clock.advance(90);
    EXPECT_EQ(net.now(), utc(2026, 3, 10, 8, 51, 7));
    EXPECT_FALSE(log.contains("获取网络时间错误"));
    // Read once: later reads and another begin ask nothing more of the network.
    net.begin({.site = server.url("/"), .timeoutMs = 3000});
    for (int i = 0; i < 5; ++i) net.now(), save.world().step();
    EXPECT_EQ(server.receivedCount(), 1u);
  }
}

TEST(NetTime, AnyReplyCarriesTheServersClockWhateverItsStatus) {
  LoopbackServer server;
  server.get("/", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_header("Date", "Thu, 01 Jan 2026 12:00:00 GMT");
  });
  MemorySave save;
  auto& net = save.world().service<NetTime>();
  net.begin({.site = server.url("/"), .timeoutMs = 3000});
  stepUntilRead(save.world(), net);
  EXPECT_EQ(net.state(), NetTime::State::Known);
  EXPECT_EQ(net.now(), utc(2026, 1, 1, 12, 0, 0));
}

TEST(NetTime, AFailedReadFallsBackToTheLocalClockAndSaysSo) {
  struct Case {
    const char* name;
    std::function<void(httplib::Response&)> reply;  // null: nobody listens
  };
  const std::vector<Case> cases = {
      {"no Date header", [](httplib::Response& res) { res.set_content("hi", "text/plain"); }},
      {"an unreadable Date", [](httplib::Response& res) { res.set_header("Date", "yesterday"); }},
      {"a refused connection", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server;
    ClosedPort closed;
    if (c.reply) server.get("/", [&](const httplib::Request&, httplib::Response& res) { c.reply(res); });
    MemorySave save;
    auto& net = save.world().service<NetTime>();
    engine::LogCapture log;
    net.begin({.site = c.reply ? server.url("/") : closed.url("/"), .timeoutMs = 3000});
    stepUntilRead(save.world(), net);
    EXPECT_EQ(net.state(), NetTime::State::Failed);
    EXPECT_EQ(log.count("获取网络时间错误"), 1u);
    EXPECT_EQ(net.now(), save.clock.sources().now());
    save.clock.advance(5);
    EXPECT_EQ(net.now(), save.clock.sources().now());
  }
}

TEST(NetTime, AServerThatNeverAnswersStallsNoFrameAndTimesOut) {
  LoopbackServer server;
  server.get("/", [&](const httplib::Request&, httplib::Response& res) { server.holdFor(60s); });
  MemorySave save;
  auto& net = save.world().service<NetTime>();
  engine::LogCapture log;
  net.begin({.site = server.url("/"), .timeoutMs = 300});
  ASSERT_TRUE(server.waitForRequests(1));
  // The request is held by the server: frames and reads go on with the local clock meanwhile.
  for (int i = 0; i < 10; ++i) save.world().step();
  EXPECT_EQ(net.now(), save.clock.sources().now());
  EXPECT_EQ(net.state(), NetTime::State::Reading);
  stepUntilRead(save.world(), net);
  EXPECT_EQ(net.state(), NetTime::State::Failed);
  EXPECT_TRUE(log.contains("获取网络时间错误"));
}

TEST(NetTime, NothingIsReadUntilTheLaunchAsks) {
  MemorySave save;
  auto& net = save.world().service<NetTime>();
  engine::LogCapture log;
  save.world().step();
  EXPECT_EQ(net.state(), NetTime::State::NotStarted);
  EXPECT_EQ(net.now(), save.clock.sources().now());
  EXPECT_FALSE(log.contains("获取网络时间错误"));
}

TEST(NetTime, OnlyTheHttpDateFormIsRead) {
  EXPECT_EQ(NetTime::parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), utc(1994, 11, 6, 8, 49, 37));
  EXPECT_EQ(NetTime::parseHttpDate(" Thu, 29 Feb 2024 23:59:59 GMT "), utc(2024, 2, 29, 23, 59, 59));
  for (const char* text : {"", "Mon, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 UTC",
                           "Sun, 6 Nov 1994 08:49:37 GMT", "Sun, 06 Foo 1994 08:49:37 GMT",
                           "Fri, 30 Feb 2024 00:00:00 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
                           "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "1994-11-06 08:49:37"})
    EXPECT_EQ(NetTime::parseHttpDate(text), std::nullopt) << text;
}

}  // namespace
