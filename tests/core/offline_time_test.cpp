// Offline seconds across a restart, the stored-time text, and the 24-hour countdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include <fmt/chrono.h>

#include "core/HuoAllData.h"
#include "core/NetTime.h"
#include "core/StoredTime.h"
#include "core/TimeToShowAdd.h"
#include "core/save_world.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace {
using namespace std::chrono_literals;
using core_test::MemorySave;
using core_test::SaveWorld;
using TimePoint = std::chrono::system_clock::time_point;

// Runs the test body in a fixed zone and puts the machine's zone back afterwards.
class InZone {
 public:
  // TZ belongs to the whole process, so no other thread may use local time while one of these is
  // alive.
  explicit InZone(const char* zone) {
    // Copied at once, because the pointer from getenv need not survive the setenv below.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library take up the new value; the destructor needs the same call after putting
    // the old one back.
    tzset();
  }
  ~InZone() {
    // A variable that was not set has to be removed again, since an empty TZ is not the same as
    // none.
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// Works in UTC throughout, so an InZone in force does not change it.
TimePoint utc(int y, unsigned m, unsigned d, int h, int min, int s) {
  using namespace std::chrono;
  return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s);
}

// The component belongs to the world, so the reference is good only as long as the world is.
TimeToShowAdd& addTimer(engine::World& world) { return world.createObject("Time").addComponent<TimeToShowAdd>(); }

TEST(OfflineTime, TheHeartbeatOfOneRunGivesTheSecondsAwayAtTheNext) {
  struct Case {
    const char* name;
    std::chrono::seconds away;
    int expected;
  };
  // Below a day the result is the plain number of seconds: 23 h 59 min is 82800 + 3540 = 86340.
  // From exactly 24 h on it is the fixed value 100000000 whatever the length, and a last-seen time
  // that lies in the future counts as 0.
  const std::vector<Case> cases = {
      {"half an hour", 30min, 1800},
      {"just under a day", 23h + 59min, 86340},
      {"a day", 24h, 100000000},
      {"more than a day", 25h, 100000000},
      {"the clock was set back", -1h, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    // Declared outside both runs: it stands for the device clock, which goes on while the game is
    // closed.
    engine::ManualTime clock;
    {
      // The inner scope ends the first run, world before store, so that the second opens the same
      // file afresh and sees only what was written to it.
      auto store = engine::PrefsStore::open(dir.path() / "prefs.db");
      SaveWorld save(clock, *store);
      // The HuoAllData functions are static and take no store, so the SaveWorld has to exist
      // before the first of them is called.
      HuoAllData::GoCanSeeOne();
      TimeToShowAdd& timer = addTimer(save.world);
      // One second is several heartbeats of 0.15 s, enough to store the last-seen time the next
      // run starts from.
      save.world.runSeconds(1);
      EXPECT_EQ(timer.OutTime(), 0) << "the heartbeat runs while the game runs";
    }
    // A negative duration sets the clock back: -1h is passed on as -3600 seconds.
    clock.advance(std::chrono::duration<double>(c.away).count());
    auto store = engine::PrefsStore::open(dir.path() / "prefs.db");
    SaveWorld save(clock, *store);
    HuoAllData::GoCanSeeOne();
    TimeToShowAdd& timer = addTimer(save.world);
    // Asked by the rooms in their first frame, before this run's heartbeat writes.
    EXPECT_EQ(timer.OutTime(), c.expected);
  }
}

TEST(OfflineTime, AMissingOrDamagedHeartbeatMeansNoTimeAway) {
  MemorySave save;
  TimeToShowAdd& timer = addTimer(save.world());
  EXPECT_EQ(timer.OutTime(), 0);
  // Neither an empty text, nor a word, nor a date in another order, nor one without seconds has
  // the stored form, and each must count as no time away instead of a very long one. The timer
  // stays the same throughout, so OutTime has to look at the store anew.
  for (const char* text : {"", "yesterday", "12/31/2025 11:00:00 PM", "2025-12-31 23:00"}) {
    save.store->setString("EndTime2_", text);
    EXPECT_EQ(timer.OutTime(), 0) << text;
  }
}

TEST(OfflineTime, TheHeartbeatRewritesTheLastSeenTimeEveryFewFrames) {
  MemorySave save;
  addTimer(save.world());
  // At a sixtieth of a second a frame, eight frames come to 0.133 s and the ninth reaches 0.15 s,
  // when the first heartbeat writes.
  for (int frame = 1; frame <= 8; ++frame) save.world().step();
  EXPECT_FALSE(HuoAllData::ShowDisTime2()) << "not yet 0.15 s";
  save.world().step();
  EXPECT_EQ(HuoAllData::ShowDisTime2(), StoredTime::format(save.clock.sources().now()));
  // Ninety seconds pass without a frame, so the stored text is out of date until the next
  // heartbeat replaces it.
  save.clock.advance(90);
  save.world().runSeconds(0.15);
  EXPECT_EQ(HuoAllData::ShowDisTime2(), StoredTime::format(save.clock.sources().now()));
}

// Writes the form with the four-digit year that NetTime::parseHttpDate reads. Fractions of a
// second are dropped by to_time_t.
std::string httpDate(TimePoint t) {
  return fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT", fmt::gmtime(std::chrono::system_clock::to_time_t(t)));
}

// Steps the world until the launch's network read has answered or failed.
void settle(engine::World& world) {
  // If begin has not been called, the state is not Reading and this returns at once.
  auto& net = world.service<NetTime>();
  auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (net.state() == NetTime::State::Reading && std::chrono::steady_clock::now() < giveUp) {
    world.step();
    std::this_thread::sleep_for(1ms);
  }
}

// One launch of the save at `file`: the device clock reads `device`, the time site answers with
// `network` (none: it cannot be reached). Returns the seconds away the hall catches up on.
int launch(const std::filesystem::path& file, TimePoint device, std::optional<TimePoint> network) {
  engine::ManualTime clock(device);
  auto store = engine::PrefsStore::open(file);
  SaveWorld save(clock, *store);
  // Belongs to each launch and comes before the timer is added.
  HuoAllData::GoCanSeeOne();
  test_support::LoopbackServer server;
  // The handler runs on the server's thread and keeps its own copy of the time.
  server.get("/", [network](const httplib::Request&, httplib::Response& res) {
    if (network) res.set_header("Date", httpDate(*network));
  });
  test_support::ClosedPort closed;
  save.world.service<NetTime>().begin({.site = network ? server.url("/") : closed.url("/"), .timeoutMs = 3000});
  // The timer is added while the read may still be pending, so its heartbeat runs through the
  // waiting. The time away must survive that.
  TimeToShowAdd& timer = addTimer(save.world);
  settle(save.world);
  // Taken before the second below runs on; that second then lets the heartbeat store the last-seen
  // time the next launch will read.
  const int away = timer.OutTime();
  save.world.runSeconds(1);
  return away;
}

// An hour passes between two launches; the device clock may be off, and either launch may be
// online or not. The hour is an hour whichever clocks wrote and read the last-seen time.
TEST(OfflineTime, AnHourAwayIsAnHourWhateverTheClocksOfTheTwoLaunches) {
  // The offsets are what each device clock is wrong by, added to the true time. A launch that is
  // not online gets no network time and has only its device clock to go by.
  struct Case {
    const char* name;
    std::chrono::seconds deviceOffA, deviceOffB;
    bool onlineA, onlineB;
  };
  // Take the first row: the last-seen time is written by a clock showing 28 February 12:00, and
  // the next launch learns from the network that it is 1 March 13:00. Subtracting one from the
  // other would give 25 hours, yet the result has to be 3600 seconds.
  const Case cases[] = {
      {"device a day behind, offline then online", -24h, -24h, false, true},
      {"device a day ahead, offline then online", 24h, 24h, false, true},
      {"device a day behind, online both times", -24h, -24h, true, true},
      {"device a day ahead, online then offline", 24h, 24h, true, false},
      {"device right, offline both times", 0s, 0s, false, false},
      {"device set a day ahead while away, online both times", 0s, 24h, true, true},
      {"device right, online both times", 0s, 0s, true, true},
  };
  const TimePoint trueA = utc(2026, 3, 1, 12, 0, 0), trueB = trueA + 1h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    // The result is not used: the save is new, so this launch only leaves a last-seen time behind.
    launch(file, trueA + c.deviceOffA, c.onlineA ? std::optional(trueA) : std::nullopt);
    EXPECT_EQ(launch(file, trueB + c.deviceOffB, c.onlineB ? std::optional(trueB) : std::nullopt), 3600);
  }
}

// A save an hour away meets a time site that answers slowly (the launch ends first) or not at all:
// either way the hour is credited once, by this launch or the next.
TEST(OfflineTime, TheTimeAwayIsTakenOnceWhenTheLaunchEndsBeforeTheTimeSiteAnswers) {
  const TimePoint seen = utc(2026, 3, 1, 12, 0, 0);
  struct Case {
    const char* name;
    bool answers;  // false: the site cannot be reached
    int thisLaunch, nextLaunch;
  } cases[] = {
      {"a site that answers after the launch ended", true, 0, 3600},
      {"a site that cannot be reached", false, 3600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    {
      // Writes the save directly, as an earlier launch would have left it. The commit has to
      // succeed before the file is opened again below.
      auto store = engine::PrefsStore::open(file);
      store->setInt("PlayerGoCanSee", 3);
      store->setString("EndTime2_", StoredTime::format(seen));
      ASSERT_TRUE(store->commit());
    }
    {
      engine::ManualTime clock(seen + 1h);
      auto store = engine::PrefsStore::open(file);
      SaveWorld save(clock, *store);
      HuoAllData::GoCanSeeOne();
      test_support::LoopbackServer server;
      server.get("/", [&](const httplib::Request&, httplib::Response& res) {
        // The 2.5 s are real time and within the 3 s timeout, so the answer would be valid. The
        // launch runs only one second of world time and does not wait for it, so it ends first.
        server.holdFor(2500ms);
        res.set_header("Date", httpDate(seen + 1h));
      });
      test_support::ClosedPort closed;
      save.world.service<NetTime>().begin({.site = c.answers ? server.url("/") : closed.url("/"), .timeoutMs = 3000});
      TimeToShowAdd& timer = addTimer(save.world);
      // Only the unreachable site is waited for: its failure lets the local clock settle the time
      // away in this launch.
      if (!c.answers) settle(save.world);
      save.world.runSeconds(1);
      // While the time away is not settled nothing has been credited, which counts as 0 here.
      EXPECT_EQ(timer.awaySettled() ? timer.OutTime() : 0, c.thisLaunch);
    }
    // The next launch, at once, offline.
    EXPECT_EQ(launch(file, seen + 1h, std::nullopt), c.nextLaunch);
  }
}

TEST(StoredTimeText, LocalTimeToTheSecondRoundTripsInAnyZone) {
  // The list has a leap day, a summer date and the end of a century. 01:30 UTC on 29 March 2026 is
  // 03:30 in Central Europe, just after the local hour from 2 to 3 has been skipped.
  const std::vector<TimePoint> moments = {
      utc(2026, 1, 1, 0, 0, 0), utc(2028, 2, 29, 23, 59, 59), utc(2026, 7, 15, 12, 30, 5),
      utc(2026, 3, 29, 1, 30, 0),  // the hour Central Europe springs forward
      utc(1999, 12, 31, 23, 59, 59),
  };
  // In these TZ strings the sign is reversed: "CST-8" is eight hours ahead of UTC. The last two
  // carry their own daylight saving rules, so the test needs no zone database.
  for (const char* zone : {"UTC0", "CST-8", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"}) {
    InZone in(zone);
    for (TimePoint t : moments) {
      // The added 250 ms have to vanish: parsing gives back the whole second `t`. The text has 19
      // characters, ten for the date, a space and eight for the time.
      const std::string text = StoredTime::format(t + 250ms);
      SCOPED_TRACE(testing::Message() << zone << " " << text);
      EXPECT_EQ(text.size(), 19u);
      EXPECT_EQ(StoredTime::parse(text), t) << "fractions are dropped, nothing else";
    }
  }
  InZone shanghai("CST-8");
  // 05:45 UTC and eight hours make 13:45, which shows that the text is local time and not UTC.
  EXPECT_EQ(StoredTime::format(utc(2026, 1, 31, 5, 45, 0)), "2026-01-31 13:45:00");
}

TEST(StoredTimeText, AnythingButTheOneFormIsRefused) {
  // Some of these have the right length and fail only on content: a day the month does not have,
  // hour 24, minute or second 60, a letter in the last place, or a sign where the year's first
  // digit belongs. Spaces at either end are refused too.
  for (const char* text : {"", "2026-01-31", "2026-1-31 13:45:00", "2026-01-31T13:45:00", "2026/01/31 13:45:00",
                           "2026-01-31 13:45:00 ", " 2026-01-31 13:45:00", "2026-02-30 00:00:00",
                           "2025-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-31 24:00:00",
                           "2026-01-31 13:60:00", "2026-01-31 13:45:60", "1/31/2026 1:45:00 PM",
                           "2026-01-31 13:45:0x", "+026-01-31 13:45:00"})
    EXPECT_EQ(StoredTime::parse(text), std::nullopt) << text;
  // 2028 is a leap year, so the day refused above for 2025 is accepted here.
  EXPECT_TRUE(StoredTime::parse("2028-02-29 00:00:00"));
}

TEST(Countdown, AFirstLaunchCountsDownADayAndShowsTheTimeLeft) {
  MemorySave save;
  HuoAllData::GoCanSeeOne();
  TimeToShowAdd& timer = addTimer(save.world());
  save.world().step();
  // A full day is 24 × 3600 = 86400 seconds, and a single frame does not yet take a second off it.
  EXPECT_EQ(timer.tmpAllTime, 86400);
  EXPECT_EQ(timer.tmpMe, "24:0:0");
  EXPECT_FALSE(timer.tmpQ);
}

TEST(Countdown, TheTextHasNoLeadingZerosAndTheEndOpensTheLevel) {
  MemorySave save;
  // Hours, minutes and seconds are stored separately: 1, 2 and 5 make 3725 seconds.
  HuoAllData::TimeOneShowStart(1);
  HuoAllData::TimeOneShowStart2(2);
  HuoAllData::TimeOneShowStart3(5);
  TimeToShowAdd& timer = addTimer(save.world());
  save.world().step();
  EXPECT_EQ(timer.tmpMe, "1:2:5");
  // After 3722 of the 3725 seconds three are left, and the level is still closed.
  save.world().runSeconds(3725 - 3);
  EXPECT_EQ(timer.tmpMe, "0:0:3");
  EXPECT_FALSE(timer.tmpQ);
  // Slightly more than the three seconds left, so that the end is certainly passed despite the
  // rounding of summed frame times.
  save.world().runSeconds(3.1);
  EXPECT_EQ(timer.tmpMe, "已开启");
  EXPECT_TRUE(timer.tmpQ);
}

TEST(Countdown, ADayAwayOrADayAfterTheSignInMeansItHasRunOut) {
  struct Case {
    const char* name;
    std::chrono::seconds sinceSeen, sinceSignIn;
    bool runOut;
    int left;
  };
  // Either limit alone ends the countdown: a day since the last-seen time, or a day since the
  // sign-in even when the player was away for only an hour. Otherwise just the time away is taken
  // off, 86400 - 3600 = 82800; the two hours since the sign-in do not count.
  for (const Case& c : {Case{"an hour away", 1h, 2h, false, 86400 - 3600}, Case{"a day away", 24h, 24h, true, 0},
                        Case{"a day since the sign-in", 1h, 25h, true, 0}}) {
    SCOPED_TRACE(c.name);
    MemorySave save;
    HuoAllData::GoCanSeeOne();
    const TimePoint now = save.clock.sources().now();
    // Both times have to be stored before the timer is added and steps its first frame.
    HuoAllData::AddDisTime2(StoredTime::format(now - c.sinceSeen));
    HuoAllData::AddDisTime(StoredTime::format(now - c.sinceSignIn));
    TimeToShowAdd& timer = addTimer(save.world());
    save.world().step();
    EXPECT_EQ(timer.tmpQ, c.runOut);
    if (!c.runOut) {
      EXPECT_EQ(timer.tmpAllTime, c.left);
    }
  }
}

TEST(Countdown, ARestartBeginsAFreshDay) {
  MemorySave save;
  HuoAllData::TimeOneShowStart(0);
  HuoAllData::TimeOneShowStart2(0);
  // A countdown of one second, so that 2.5 seconds of running bring it to its end.
  HuoAllData::TimeOneShowStart3(1);
  TimeToShowAdd& timer = addTimer(save.world());
  save.world().runSeconds(2.5);
  ASSERT_TRUE(timer.tmpQ);
  timer.againstaTime();
  EXPECT_FALSE(timer.tmpQ);
  EXPECT_EQ(timer.tmpMe, "24:0:0");
  // The new day is also written to the save, not just shown.
  EXPECT_EQ(HuoAllData::ShowTimeOne(), 24);
  // The countdown has to run again after the restart: 86400 - 2 = 86398.
  save.world().runSeconds(2);
  EXPECT_EQ(timer.tmpAllTime, 86398);
}

}  // namespace
