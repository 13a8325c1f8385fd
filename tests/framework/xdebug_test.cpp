// The channel logger: masks, channel names, the "[name]content" form, and the log collector.
#include "framework/xdebug.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/log.h"
#include "framework/log_helper.h"
#include "framework/log_write_out.h"

namespace {

// Checks which channels get through and how their lines read. The mask belongs to XDebug, not to a
// logger object, so the fixture sets it to NOLOG before and after each case; lines that pass land
// in `log`, where the case reads them back. Cases that need channel names call LogHelper::Init
// first, which also opens the mask to ALLLOG. The LogCollector cases do without the fixture and
// drive LogWriteOut directly: Open, WaitAndTake, Release.
class ChannelLogger : public ::testing::Test {
 protected:
  void SetUp() override { XDebug::SetLogActive(LogHelper::NOLOG); }
  void TearDown() override { XDebug::SetLogActive(LogHelper::NOLOG); }
  engine::LogCapture log;
};

TEST_F(ChannelLogger, EverythingIsSilentWhileNoChannelIsOn) {
  XDebug::LogError("UIRoot not found", LogHelper::ZQA);
  XDebug::Log("x", LogHelper::ALLLOG);
  XDebug::LogErrorFormat(LogHelper::Net, "Registered Listener:{0}", 1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ChannelLogger, AfterInitLinesCarryTheChannelNameInBrackets) {
  LogHelper::Init();
  EXPECT_EQ(XDebug::LogState(), LogHelper::ALLLOG);
  XDebug::Log("ready", LogHelper::SYS);
  XDebug::LogWarning("slow", LogHelper::CLIENT_HOT);
  // Audio has no registered name after Init, so the line still goes out, but under NoName.
  XDebug::LogError("no audio:Assets/Resources/Audio/BGM.mp3", LogHelper::Audio);
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "[sys]ready");
  EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
  EXPECT_EQ(lines[1].text, "[c_hot]slow");
  EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(lines[2].text, "[NoName]no audio:Assets/Resources/Audio/BGM.mp3");
  EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
}

TEST_F(ChannelLogger, AKeySharingABitIsActiveAndKeepsItsOwnName) {
  LogHelper::Init();
  // ZQC shares a bit with the mask ZQB and passes; ZQA shares none. The name is looked up by the
  // whole key, so the line reads [zqc].
  XDebug::SetLogActive(LogHelper::ZQB);
  EXPECT_TRUE(XDebug::Active(LogHelper::ZQC));
  EXPECT_FALSE(XDebug::Active(LogHelper::ZQA));
  XDebug::Log("both", LogHelper::ZQC);
  XDebug::Log("first only", LogHelper::ZQA);
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "[zqc]both");
}

TEST_F(ChannelLogger, FormatPutsTheArgumentsIntoTheCallersPlaceholders) {
  LogHelper::Init();
  XDebug::LogErrorFormat(LogHelper::Net, "Registered Listener:{0}_{1}_{2}", 2, 7u, "handler");
  // Doubled braces come out single, {0} takes "x", and {5}, which has no argument, stays as
  // written.
  XDebug::LogErrorFormat(LogHelper::Net, "{{literal}} {0} {5}", "x");
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "[net]Registered Listener:2_7_handler");
  EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
  EXPECT_EQ(lines[1].text, "[net]{literal} x {5}");
}

TEST_F(ChannelLogger, ANameCanBeReplacedAndAnUnnamedKeyReadsNoName) {
  XDebug::AddKeyInfo(0x100, "first");
  XDebug::AddKeyInfo(0x100, "second");
  EXPECT_EQ(XDebug::Key2Name(0x100), "second");
  EXPECT_EQ(XDebug::Key2Name(0x200), "NoName");
}

TEST(LogCollector, QueuesLinesFromAnyThreadUntilReleased) {
  auto out = std::make_unique<LogWriteOut>();
  out->Open();
  std::thread worker([] { engine::log::warning("from a worker"); });
  // Joining before main logs fixes the order of the two queued lines.
  worker.join();
  engine::log::info("from main");
  auto items = out->WaitAndTake(std::chrono::seconds(5));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].messageString, "from a worker");
  EXPECT_EQ(items[0].logType, engine::LogLevel::Warning);
  EXPECT_EQ(items[1].messageString, "from main");

  // Ownership moves to XDebug below, so this pointer is good only until OnGameOver.
  LogWriteOut* raw = out.get();
  XDebug::SetWriteOut(std::move(out));
  EXPECT_TRUE(raw->IsOpen());
  LogHelper::OnGameOver();  // releases and forgets the collector
  EXPECT_EQ(XDebug::WriteOut(), nullptr);
}

TEST(LogCollector, ReleaseWakesAWaitingWriterAndStopsCollecting) {
  LogWriteOut out;
  out.Open();
  std::thread writer([&] { EXPECT_TRUE(out.WaitAndTake(std::chrono::seconds(30)).empty()); });
  // May run before or after the writer starts waiting; the take must come back empty either way.
  out.Release();
  writer.join();
  EXPECT_FALSE(out.IsOpen());
  engine::log::info("after release");
  EXPECT_TRUE(out.WaitAndTake(std::chrono::milliseconds(0)).empty());
}

}  // namespace
