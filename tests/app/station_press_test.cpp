// The station program pressing its way to a given moment for a picture: --press makes each press
// once its button can be pressed, in order, as a finger would, and the save shows where it got.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs_store.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

std::string station(const std::string& args) { return std::string(STATION_TOOL_DIR) + "/station " + args; }

TEST(StationPress, PressesThroughTheComicInOrderAndThePictureShowsTheHall) {
  // Screenshots need the window front-end, so a build without it reports a skip instead of a
  // failure.
  if (!STATION_HAS_WINDOW) GTEST_SKIP() << "built without the window front-end";
  test_support::TempDir dir;
  std::string presses;
  // Four pages of three taps give twelve --press options, Page1 three times, then Page2, and so
  // on; their order on the command line is the order of the presses.
  for (int page = 1; page <= 4; ++page)
    for (int tap = 0; tap < 3; ++tap) presses += " --press WindowUI/UI_ManHua/Page" + std::to_string(page) + "/Tap";
  const auto png = dir.path() / "hall.png";
  // The data folder is a subfolder of its own with no save in it yet, so the run begins as a first
  // launch, at the comic.
  auto r = test_support::runCommand(station("--screenshot '" + png.string() + "' --seconds 9 --time-site none --data-dir '" +
                                            (dir.path() / "save").string() + "'" + presses + " --hold left:1"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(png));
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << "a press waits for its button rather than failing\n" << r.out;
  // Opened after the program has ended. The picture's existence alone would not show that the last
  // press took effect; the stored flag does.
  auto save = engine::PrefsStore::open(dir.path() / "save" / "prefs.sqlite");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->getInt("X_StartManHua"), 1) << "the twelfth press turned the last page";
}

TEST(StationPress, BadPressAndHoldOptionsAreRefused) {
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--press ''", "--press wants the path of a button"},
      {"--screenshot x.png --hold jump", "--hold wants w, a, s, d"},
      {"--screenshot x.png --hold left:soon", "wants a number of seconds"},
      {"--headless --hold left", "--hold works with --screenshot only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = test_support::runCommand(station(c.args));
    // The same code 2 as for other bad options, which sets a refusal apart from a run that started
    // and failed.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

}  // namespace
