// Device id, MD5 text, distinct and weighted random picks, ASCII text, line and plane.
#include "framework/common_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/log.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace {

using VURovev::Common::CommonTool;

// Checks the static helpers of CommonTool against fixed digests, hand-computed points and the
// properties that random results must have. The device id is the one helper with state: it is read
// from or written to a file in a chosen folder, then remembered until SetDeviceIdFolder is called
// again, so each of its tests sets a folder first. Random results are checked by range,
// distinctness and the set of values seen, never by exact sequence.
TEST(CommonTool, Md5TextMatchesTheReferenceDigests) {
  EXPECT_EQ(CommonTool::GetMD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(CommonTool::GetMD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // These 80 characters exceed MD5's 64-byte block, so the digest has to carry its state over into
  // a second block.
  EXPECT_EQ(CommonTool::GetMD5String("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
  // Non-ASCII characters count as '?', as ASCII encoding writes them.
  EXPECT_EQ(CommonTool::GetMD5String("车"), CommonTool::GetMD5String("?"));
}

TEST(CommonTool, TheDeviceIdIsMadeOnceKeptInTheDataFolderAndReadBack) {
  test_support::TempDir dir;
  CommonTool::SetDeviceIdFolder(dir.path());
  std::string id = CommonTool::GetMachineID();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "device-id"));

  // With the file gone, an equal id can only come from memory.
  std::filesystem::remove(dir.path() / "device-id");
  EXPECT_EQ(CommonTool::GetMachineID(), id);  // computed once per run

  dir.write("device-id", "0123456789abcdef0123456789abcdef\n");
  CommonTool::SetDeviceIdFolder(dir.path());  // as a new run would
  // The id returned is the MD5 of the stored text, not the text itself, and the trailing newline
  // is not part of what is hashed.
  EXPECT_EQ(CommonTool::GetMachineID(), CommonTool::GetMD5String("0123456789abcdef0123456789abcdef"));
}

TEST(CommonTool, ADamagedDeviceIdFileIsReplacedWithAWarning) {
  test_support::TempDir dir;
  dir.write("device-id", "not an id");
  engine::LogCapture log;
  CommonTool::SetDeviceIdFolder(dir.path());
  std::string id = CommonTool::GetMachineID();
  EXPECT_TRUE(log.contains("device-id is damaged"));
  std::ifstream in(dir.path() / "device-id");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(CommonTool::GetMD5String(kept), id);
  // Setting the folder again forces a fresh read, which shows that the replacement file is valid
  // and gives the same id.
  CommonTool::SetDeviceIdFolder(dir.path());
  EXPECT_EQ(CommonTool::GetMachineID(), id);
}

TEST(CommonTool, RandomNumsGivesDistinctNumbersOfTheRange) {
  engine::World world;
  // The upper bound is exclusive, so five numbers from 0 to 5 must be 0 to 4 in some order;
  // sorting removes that order.
  std::vector<int> all = CommonTool::RandomNums(0, 5, 5);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4}));
  for (int round = 0; round < 50; ++round) {
    std::vector<int> two = CommonTool::RandomNums(3, 8, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    for (int v : two) EXPECT_TRUE(v >= 3 && v < 8);
  }
  // The upper bound lies below the lower one, so there is nothing to pick from.
  EXPECT_TRUE(CommonTool::RandomNums(4, 0).empty());

  engine::LogCapture log;
  // Only 0, 1 and 2 exist in this range, so a request for seven yields three and a log message.
  EXPECT_EQ(CommonTool::RandomNums(0, 3, 7).size(), 3u);
  EXPECT_TRUE(log.contains("RandomNums"));
}

TEST(CommonTool, WeightedPicksFollowTheWeights) {
  engine::World world;
  struct Case {
    std::vector<int> weights;
    int index;
  };
  // A lone positive weight is always picked. When all weights are zero the last index is returned,
  // and an empty list gives -1.
  const Case fixed[] = {{{0, 0, 5}, 2}, {{1, 0, 0}, 0}, {{0, 0, 0}, 2}, {{}, -1}};
  for (const Case& c : fixed)
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CommonTool::RandomNumArr(c.weights), c.index);
  std::set<int> seen;
  // Over 200 draws, missing one of two equal weights is practically impossible, while index 1 with
  // weight 0 must never appear.
  for (int i = 0; i < 200; ++i) seen.insert(CommonTool::RandomNumArr({1, 0, 1}));
  EXPECT_EQ(seen, (std::set<int>{0, 2}));
}

TEST(CommonTool, BytesReadAsAsciiWithNulsTrimmedOnRequest) {
  std::vector<uint8_t> bytes = {0, 65, 66, 0};
  EXPECT_EQ(CommonTool::ByteToString(bytes, true), "AB");
  // The length is given because a plain literal would end at its first NUL.
  EXPECT_EQ(CommonTool::ByteToString(bytes, false), std::string("\0AB\0", 4));
  EXPECT_EQ(CommonTool::ByteToString({0, 0}, true), "");
  // 0xC3 is above 127 and has no ASCII character, so it reads as '?'; 0x41 is 'A'.
  EXPECT_EQ(CommonTool::ByteToString({0xC3, 0x41}, false), "?A");
}

TEST(CommonTool, ALineMeetsAPlane) {
  // The arguments are a point on the line, its direction, the plane's normal and a point of the
  // plane. The height must fall from 10 to 1 at -2 per unit, so the factor is 4.5; the direction
  // need not have length one.
  engine::Vec3 p = CommonTool::PointOfLineAndPlane({0, 10, 0}, {0, -2, 0}, {0, 1, 0}, {5, 1, 5});
  EXPECT_TRUE(engine::approxEqual(p, {0, 1, 0}));
  p = CommonTool::PointOfLineAndPlane({0, 0, -4}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0});
  EXPECT_TRUE(engine::approxEqual(p, {4, 0, 0}));
}

}  // namespace
