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

// Builds midnight UTC of the date and adds the time of day, so the machine's time zone has no part
// in the result.
TimePoint utc(int y, unsigned m, unsigned d, int h, int min, int s) {
  using namespace std::chrono;
  return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s);
}

// Steps frames until the read has ended; guards against a hang only.
void stepUntilRead(engine::World& world, NetTime& net) {
  // On reaching the limit the loop merely ends. The state is then still Reading, and the caller's
  // check of the state fails.
  auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (net.state() == NetTime::State::Reading && std::chrono::steady_clock::now() < giveUp) {
    world.step();
    // Yields real time to the network read, which the test's manual clock cannot hurry along.
    std::this_thread::sleep_for(1ms);
  }
}

TEST(NetTime, TheDateOfTheReplyIsKeptAndMovedOnByTheMonotonicClock) {
  // HTTP header names are case-insensitive, so the date must be found under each spelling. Each
  // round has its own server and save, since a launch reads only once.
  for (const char* name : {"Date", "date", "DATE"}) {
    SCOPED_TRACE(name);
    LoopbackServer server;
    // The handler runs on the server's thread, so it holds its own copy of the pointer; the text
    // itself is a literal.
    server.get("/", [name](const httplib::Request&, httplib::Response& res) {
      res.set_header(name, "Tue, 10 Mar 2026 08:49:37 GMT");
    });
    MemorySave save;
    auto& net = save.world().service<NetTime>();
    // Capturing starts before begin, so that a message from the read cannot be missed.
    engine::LogCapture log;
    net.begin({.site = server.url("/"), .timeoutMs = 3000});
    stepUntilRead(save.world(), net);
    ASSERT_EQ(net.state(), NetTime::State::Known);
    EXPECT_EQ(net.now(), utc(2026, 3, 10, 8, 49, 37));
    // Moves the save's clock without waiting: 08:49:37 and 90 seconds make 08:51:07. The device's
    // own date does not enter into the result.
    save.clock.advance(90);
    EXPECT_EQ(net.now(), utc(2026, 3, 10, 8, 51, 7));
    EXPECT_FALSE(log.contains("获取网络时间错误"));
    // Read once: later reads and another begin ask nothing more of the network.
    net.begin({.site = server.url("/"), .timeoutMs = 3000});
    // The comma puts both calls into the loop body: each round reads the time and then steps a
    // frame.
    for (int i = 0; i < 5; ++i) net.now(), save.world().step();
    EXPECT_EQ(server.receivedCount(), 1u);
  }
}

// Only a successful reply's Date is the time, and only a Date a real clock can read: anything
// else is a failed read, with the local clock standing in and the reason shown.
TEST(NetTime, ATimeIsTakenOnlyFromASuccessfulReplyWithinSaneBounds) {
  // An empty `taken` stands for a failed read, and only then is `why` looked for in the log.
  struct Case {
    const char* name;
    int status;
    const char* date;
    std::optional<TimePoint> taken;
    const char* why;
  };
  // Any status but success refuses even a good date. Two separate limits apply to the date itself:
  // the parser takes the years 1970 to 2199, so 1000 and 9999 are "unreadable", while 1970 and
  // 2100 can be read and are then turned down as "implausible".
  const Case cases[] = {
      {"a good reply", 200, "Thu, 01 Jan 2026 12:00:00 GMT", utc(2026, 1, 1, 12, 0, 0), nullptr},
      {"no content", 204, "Thu, 01 Jan 2026 12:00:00 GMT", utc(2026, 1, 1, 12, 0, 0), nullptr},
      {"a server error", 500, "Thu, 01 Jan 2026 12:00:00 GMT", std::nullopt, "status 500"},
      {"unavailable", 503, "Thu, 01 Jan 2026 12:00:00 GMT", std::nullopt, "status 503"},
      {"a redirect", 302, "Thu, 01 Jan 2026 12:00:00 GMT", std::nullopt, "status 302"},
      {"the year 2100", 200, "Fri, 01 Jan 2100 00:00:00 GMT", std::nullopt, "implausible"},
      {"the year 9999", 200, "Fri, 31 Dec 9999 23:59:59 GMT", std::nullopt, "unreadable"},
      {"before any clock of the game", 200, "Thu, 01 Jan 1970 00:00:00 GMT", std::nullopt, "implausible"},
      {"before the clock's type", 200, "Sat, 01 Jan 1000 00:00:00 GMT", std::nullopt, "unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server;
    server.get("/", [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      // A complete redirect, with somewhere to go. The expected "status 302" means it is reported
      // as it is and not followed.
      if (c.status == 302) res.set_header("Location", "/elsewhere");
      res.set_header("Date", c.date);
    });
    MemorySave save;
    auto& net = save.world().service<NetTime>();
    engine::LogCapture log;
    net.begin({.site = server.url("/"), .timeoutMs = 3000});
    stepUntilRead(save.world(), net);
    if (c.taken) {
      EXPECT_EQ(net.state(), NetTime::State::Known);
      EXPECT_EQ(net.now(), *c.taken);
    } else {
      EXPECT_EQ(net.state(), NetTime::State::Failed);
      // After a failed read the time is that of the save's manual clock, so exact equality can be
      // asked for.
      EXPECT_EQ(net.now(), save.clock.sources().now());
      // The reason and the Warning level have to be found in the same line; the loop keeps the
      // result once one line has matched.
      bool said = false;
      for (const auto& line : log.lines())
        said = said || (line.level == engine::LogLevel::Warning && line.text.find(c.why) != std::string::npos);
      EXPECT_TRUE(said) << "the reason is a warning, not only a verbose line";
    }
  }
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
    // Without a reply function no route is set up, and the request goes to the closed port
    // instead, where the connection is refused.
    if (c.reply) server.get("/", [&](const httplib::Request&, httplib::Response& res) { c.reply(res); });
    MemorySave save;
    auto& net = save.world().service<NetTime>();
    engine::LogCapture log;
    net.begin({.site = c.reply ? server.url("/") : closed.url("/"), .timeoutMs = 3000});
    stepUntilRead(save.world(), net);
    EXPECT_EQ(net.state(), NetTime::State::Failed);
    // Exactly one message for a failed read, not one for each frame or each question.
    EXPECT_EQ(log.count("获取网络时间错误"), 1u);
    EXPECT_EQ(net.now(), save.clock.sources().now());
    // The fallback must follow the local clock and not stay at the moment of the failure.
    save.clock.advance(5);
    EXPECT_EQ(net.now(), save.clock.sources().now());
  }
}

TEST(NetTime, AServerThatNeverAnswersStallsNoFrameAndTimesOut) {
  LoopbackServer server;
  // Sixty seconds is longer than both the 300 ms timeout and the 30 s limit of stepUntilRead, so
  // only the client's own timeout can end the read in time.
  server.get("/", [&](const httplib::Request&, httplib::Response& res) { server.holdFor(60s); });
  MemorySave save;
  auto& net = save.world().service<NetTime>();
  engine::LogCapture log;
  net.begin({.site = server.url("/"), .timeoutMs = 300});
  // Waits until the request has really arrived. Otherwise the frames below might pass before the
  // read has begun and would prove nothing.
  ASSERT_TRUE(server.waitForRequests(1));
  // The request is held by the server: frames and reads go on with the local clock meanwhile.
  for (int i = 0; i < 10; ++i) save.world().step();
  EXPECT_EQ(net.now(), save.clock.sources().now());
  // Counts on the ten frames passing within the 300 ms timeout.
  EXPECT_EQ(net.state(), NetTime::State::Reading);
  stepUntilRead(save.world(), net);
  EXPECT_EQ(net.state(), NetTime::State::Failed);
  EXPECT_TRUE(log.contains("获取网络时间错误"));
}

TEST(NetTime, NothingIsReadUntilTheLaunchAsks) {
  MemorySave save;
  // Asking for the service and stepping a frame must not start a read; only begin does.
  auto& net = save.world().service<NetTime>();
  engine::LogCapture log;
  save.world().step();
  EXPECT_EQ(net.state(), NetTime::State::NotStarted);
  EXPECT_EQ(net.now(), save.clock.sources().now());
  EXPECT_FALSE(log.contains("获取网络时间错误"));
}

// The forms are the current one with a four-digit year, the older one with a full weekday and a
// two-digit year, and the form C's asctime writes.
TEST(NetTime, TheThreeHttpDateFormsAreRead) {
  struct Case {
    const char* text;
    std::optional<TimePoint> when;
  };
  // Two-digit years go to the near century: 94 is 1994 and 24 is 2024. Blanks around the text are
  // ignored, but the asctime form pads a one-digit day with a space, so "Nov  6" is read and "Nov
  // 6" is not. The weekday has to match the date. The last pairs mark the limits: 2199 is accepted
  // to its final second, 2200 and the last second of 1969 are refused.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", utc(1994, 11, 6, 8, 49, 37)},
      {" Thu, 29 Feb 2024 23:59:59 GMT ", utc(2024, 2, 29, 23, 59, 59)},
      {"Sunday, 06-Nov-94 08:49:37 GMT", utc(1994, 11, 6, 8, 49, 37)},
      {"Thursday, 29-Feb-24 23:59:59 GMT", utc(2024, 2, 29, 23, 59, 59)},
      {"Sun Nov  6 08:49:37 1994", utc(1994, 11, 6, 8, 49, 37)},
      {"Tue Mar 10 08:49:37 2026", utc(2026, 3, 10, 8, 49, 37)},
      {"Tue, 31 Dec 2199 23:59:59 GMT", utc(2199, 12, 31, 23, 59, 59)},
      // Refused: a wrong weekday, zone, month or date; a form mixed from two; out of the save's years.
      {"", std::nullopt},
      {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Foo 1994 08:49:37 GMT", std::nullopt},
      {"Fri, 30 Feb 2024 00:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Sun, 06-Nov-94 08:49:37 GMT", std::nullopt},
      {"Sunday, 06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Monday, 06-Nov-94 08:49:37 GMT", std::nullopt},
      {"Sun Nov 6 08:49:37 1994", std::nullopt},
      {"Sun Nov  6 08:49:37 1994 GMT", std::nullopt},
      {"Sun Nov 0x 08:49:37 1994", std::nullopt},
      {"1994-11-06 08:49:37", std::nullopt},
      {"Fri, 31 Dec 9999 23:59:59 GMT", std::nullopt},
      {"Sat, 01 Jan 0000 00:00:00 GMT", std::nullopt},
      // Within the clock's reach, but a span from there to today would not be.
      {"Sun, 06 Nov 1707 08:49:37 GMT", std::nullopt},
      {"Wed, 31 Dec 1969 23:59:59 GMT", std::nullopt},
      {"Wed, 01 Jan 2200 00:00:00 GMT", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NetTime::parseHttpDate(c.text), c.when) << c.text;
}

}  // namespace
