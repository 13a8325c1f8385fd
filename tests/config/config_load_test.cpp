// Reading configuration assets: strict about what an asset holds, and every error names the
// asset and the place inside it.
#include <gtest/gtest.h>

#include "core/config/config_load.h"
#include "core/config/config_set.h"
#include "support/temp_dir.h"

namespace {

// Feeds hand-made JSON to the configuration reader and compares the resulting values or the exact
// error text. atmRow() is a complete, valid row from which the faulty ones are made by one change
// each, and loadError() turns the thrown error into a string that a table of cases can compare.
// The later tests write values out and read them back, then load assets from files in a temporary
// folder.
nlohmann::json atmRow() {
  return {{"Level", 1}, {"Gold", 150}, {"Wood", 0}, {"Time", 10}, {"Single", 3}, {"Ceiling", 1100},
          {"Ticket", 6}, {"path", "ATM/Level1"}, {"figure", 1}, {"output", 3}};
}

std::string loadError(const nlohmann::json& asset) {
  try {
    config::fromJson<ExcelLineManageToATM>(asset, "Release/ATM");
  } catch (const config::ConfigError& e) {
    return e.what();
  }
  // An asset accepted by mistake yields this text, which matches no expected message, so the case
  // fails with a readable difference.
  return "(no error)";
}

TEST(ConfigLoad, AMalformedAssetIsNamedWithItsRowAndField) {
  struct Case {
    const char* what;
    nlohmann::json row;
    std::string expected;
  };
  // Works on a fresh copy of the good row. A known key is replaced, while an unknown one such as
  // Tiket is added beside the intact Ticket, leaving the extra name as the only fault.
  auto with = [](const char* key, nlohmann::json v) {
    nlohmann::json r = atmRow();
    r[key] = std::move(v);
    return r;
  };
  nlohmann::json missing = atmRow();
  missing.erase("Ceiling");
  const Case cases[] = {
      {"text for a number", with("Time", "ten"), "Release/ATM: dataArray[1].Time: expected a whole number, found the text \"ten\""},
      {"a fraction for a whole number", with("Gold", 2.5), "Release/ATM: dataArray[1].Gold: expected a whole number, found 2.5"},
      {"beyond 32 bits", with("Ceiling", 4294967296LL), "Release/ATM: dataArray[1].Ceiling: whole number out of range: 4294967296"},
      {"a missing field", missing, "Release/ATM: dataArray[1].Ceiling: missing"},
      {"a misspelt field", with("Tiket", 3), "Release/ATM: dataArray[1].Tiket: is not a field of this asset"},
  };
  // The good row goes first, so the faulty one has index 1 and the message must say dataArray[1];
  // a reader that always reported row 0 would fail.
  for (const Case& c : cases) EXPECT_EQ(loadError({{"dataArray", {atmRow(), c.row}}}), c.expected) << c.what;
  EXPECT_EQ(loadError({{"dataArray", atmRow()}}), "Release/ATM: dataArray: expected a list, found an object");
}

TEST(ConfigLoad, RowsRoundTripWithFloatsInTheirShortestForm) {
  StaffRow row;
  row.Level = 3;
  row.Speed = 3.8f;
  row.path = "Staff/KFC/Clerk1";
  nlohmann::json j = row;
  // Widened to double, 3.8f would print as 3.799999952316284, so the float must be written in the
  // shortest form that reads back to the same value.
  EXPECT_EQ(j["Speed"].dump(), "3.8");
  EXPECT_EQ(j.get<StaffRow>().Speed, 3.8f);

  DaoJuConfig d;
  d.Dao_D.DaoPos = {0.05f, 0.1f, 0.0f};
  nlohmann::json dj = config::toJson(d);
  EXPECT_EQ(dj["Dao_D"]["DaoPos"].dump(), "[0.05,0.1,0.0]");
  EXPECT_EQ(config::fromJson<DaoJuConfig>(dj, "DaoJuConfig/DaoJu").Dao_D.DaoPos, d.Dao_D.DaoPos);
}

TEST(ConfigLoad, AssetsLoadByResourcePath) {
  test_support::TempDir dir;
  dir.write("Resources/Release/ATM.asset", nlohmann::json({{"dataArray", {atmRow()}}}).dump());
  dir.write("Resources/UIConfig/UIConfig.asset", "{ \"PlayerCol\": [1, 1] }");
  engine::Assets assets(dir.path());
  EXPECT_EQ(config::loadOrThrow<ExcelLineManageToATM>(assets, "Release/ATM").dataArray.at(0).Ceiling, 1100);

  engine::LogCapture log;
  // No KFC file was written, so this covers a missing asset; the next line covers one that exists
  // but holds two numbers where four are needed.
  EXPECT_FALSE(config::tryLoad<ExcelLineManageToKFC>(assets, "Release/KFC").has_value());
  EXPECT_FALSE(config::tryLoad<UIConfig>(assets, "UIConfig/UIConfig").has_value());
  EXPECT_TRUE(log.contains("UIConfig/UIConfig: PlayerCol: expected a list of 4 numbers [r, g, b, a]"));
  EXPECT_THROW(config::loadConfigSet(assets), config::ConfigError);
}

TEST(ConfigLoad, LevelAssetsFollowTheSavedLevel) {
  EXPECT_EQ(config::levelAssetPath(1), "Config/Level_0");
  EXPECT_EQ(config::levelAssetPath(21), "Config/Level_20");
  // Levels count from 1 and files from 0, so 21 gives Level_20. The value -1 gives the first file
  // here, although perLevelRow answers it with the last row.
  EXPECT_EQ(config::levelAssetPath(-1), "Config/Level_0");
}

}  // namespace
