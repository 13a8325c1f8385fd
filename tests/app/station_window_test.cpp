// The station program's window and screenshots, run the way a person or a review would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::CommandOutcome;

// Starts the station program as a separate process and judges it from outside, by its exit code,
// its printed text and the picture it leaves behind. run() puts an environment prefix before the
// program's path, so a test can take the display away or name another font for that one run. The
// runs that simulate get a temporary data directory. Cases that need a window or a picture are
// skipped in a build without window support, while the headless run is checked in every build.
Outcome run(const std::string& env, const std::string& args) {
  return test_support::runCommand(env + " " + std::string(STATION_TOOL_DIR) + "/station " + args);
}

// No display of any kind: a window cannot open, and nothing else may need one.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11";

TEST(StationWindow, AScreenshotIsWrittenWithoutADisplay) {
  if (!STATION_HAS_WINDOW) GTEST_SKIP() << "built without SDL: no window, no screenshots";
  test_support::TempDir dir;
  auto png = dir.path() / "hall.png";
  Outcome r = run(kNoDisplay, "--screenshot " + png.string() + " --seconds 5 --size 360x640 --time-site none --data-dir " +
                                  dir.path().string());
  // Stops the test here on failure, because the file checks below mean nothing without a picture,
  // and file_size would throw on a missing file.
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("(360 x 640)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("station: simulated 5.0 s"), std::string::npos) << r.out;
  std::ifstream in(png, std::ios::binary);
  // Filled with zero bytes first, so a missing or shorter file compares unequal to the eight-byte
  // PNG signature.
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
  EXPECT_GT(std::filesystem::file_size(png), 2000u) << "a picture with something in it";
}

TEST(StationWindow, AScreenshotThatCannotBeWrittenWholeFailsTheRun) {
  if (!STATION_HAS_WINDOW) GTEST_SKIP() << "built without SDL: no window, no screenshots";
  test_support::TempDir dir;
  // The two targets fail at different moments: /dev/full opens but refuses the data, while a path
  // in a missing folder cannot be opened at all.
  struct Case {
    const char* name;
    std::string target;
  } cases[] = {
      {"a full disk", "/dev/full"},
      {"no such folder", (dir.path() / "missing" / "hall.png").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome r = run(kNoDisplay, "--screenshot " + c.target + " --seconds 1 --size 360x640 --time-site none --data-dir " +
                                    dir.path().string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("cannot write the screenshot " + c.target), std::string::npos) << r.out;
    // The success line must stay silent too, or the output would contradict the exit code.
    EXPECT_EQ(r.out.find("station: wrote"), std::string::npos) << r.out;
  }
}

TEST(StationWindow, HeadlessNeedsNoDisplayAndAWindowSaysWhatIsMissing) {
  test_support::TempDir dir;
  Outcome headless = run(kNoDisplay, "--headless --seconds 1 --time-site none --data-dir " + dir.path().string());
  EXPECT_EQ(headless.code, 0) << headless.out;
  // The skip comes after the headless check, so that half still runs in a build without SDL.
  if (!STATION_HAS_WINDOW) GTEST_SKIP() << "built without SDL: no window to open";

  Outcome window = run(kNoDisplay, "--seconds 1 --time-site none --data-dir " + dir.path().string());
  EXPECT_EQ(window.code, 1) << window.out;
  EXPECT_NE(window.out.find("station: cannot open a window"), std::string::npos) << window.out;
  EXPECT_NE(window.out.find("--headless"), std::string::npos) << window.out;

  Outcome font = run("STATION_FONT=/nonexistent/font.ttc", "--screenshot " + (dir.path() / "x.png").string() +
                                                               " --seconds 0 --time-site none --data-dir " + dir.path().string());
  EXPECT_EQ(font.code, 1) << font.out;
  EXPECT_NE(font.out.find("install the package fonts-wqy-microhei"), std::string::npos) << font.out;

  Outcome size = run("", "--size 12x34");
  // A malformed option ends with 2, apart from the 1 of a run that started properly and then
  // failed.
  EXPECT_EQ(size.code, 2);
  EXPECT_NE(size.out.find("--size wants WIDTHxHEIGHT"), std::string::npos) << size.out;
}

}  // namespace
