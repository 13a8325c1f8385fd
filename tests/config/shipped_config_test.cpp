// The game's shipped configuration: the workbooks, the generator that writes them, the committed
// assets and the validator all agree, and the balance opens the way a new player meets it.
#include <gtest/gtest.h>

#include <set>

#include "core/config/config_load.h"
#include "core/config/config_set.h"
#include "core/config/lookups.h"
#include "core/config/validator.h"
#include "support/temp_dir.h"
#include "tools/lib/balance_workbooks.h"
#include "tools/lib/shipped_tables.h"

namespace {

const std::filesystem::path kRoot = engine::Assets::defaultRoot();

nlohmann::json committedAsset(const std::string& name) {
  auto file = tools::ExcelConfig::assetPath(kRoot) / (name + ".asset");
  return engine::Assets::parseJson(engine::Assets::readFile(file), file.string());
}

// The first row that differs, so a failure says where to look.
std::string firstDifference(const nlohmann::json& got, const nlohmann::json& want) {
  const auto& a = got["dataArray"];
  const auto& b = want["dataArray"];
  if (a.size() != b.size()) return "rows: " + std::to_string(a.size()) + " imported, " + std::to_string(b.size()) + " committed";
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return "row " + std::to_string(i) + ":\n  imported  " + a[i].dump() + "\n  committed " + b[i].dump();
  return "(other keys)";
}

void expectImportsMatchCommitted(const std::filesystem::path& excels) {
  for (const auto& job : tools::shippedImportJobs()) {
    SCOPED_TRACE(job.ExcelName + ".xlsx sheet " + std::to_string(job.ExcelYeshu) + " -> " + job.AssetName);
    nlohmann::json committed = committedAsset(job.AssetName);
    // The committed asset supplies the icons set in the editor, as a real re-import would.
    nlohmann::json imported = tools::importTable(job, excels, &committed).asset;
    EXPECT_EQ(imported, committed) << firstDifference(imported, committed);
  }
}

TEST(ShippedConfig, EveryWorkbookImportsToItsCommittedAsset) {
  expectImportsMatchCommitted(tools::ExcelConfig::excelsFolderPath(kRoot));
}

TEST(ShippedConfig, TheGeneratorWritesTheCommittedBalance) {
  test_support::TempDir dir;
  for (const auto& book : tools::balanceWorkbooks()) tools::writeWorkbook(book, dir.path());
  expectImportsMatchCommitted(dir.path());
}

TEST(ShippedConfig, EveryTableTheGameLoadsHasOneImport) {
  std::multiset<std::string> imported;
  for (const auto& job : tools::shippedImportJobs()) imported.insert("Release/" + job.AssetName);
  config::ConfigSet set;
  size_t tables = 0;
  config::forEachTable(set, [&](std::string_view path, auto&) {
    ++tables;
    EXPECT_EQ(imported.count(std::string(path)), 1u) << path;
  });
  EXPECT_EQ(tables, 25u);
  EXPECT_EQ(imported.size(), tables);
}

TEST(ShippedConfig, EveryShippedAssetPassesTheValidator) {
  engine::Assets assets(kRoot);
  config::ConfigSet set = config::loadConfigSet(assets);
  auto issues = config::validate(set);
  std::string listed;
  for (size_t i = 0; i < issues.size() && i < 25; ++i) listed += "\n  " + issues[i].text();
  EXPECT_TRUE(issues.empty()) << issues.size() << " problems:" << listed;
}

// A new player starts with 500 gold and nothing else (the save data's first-run defaults).
TEST(ShippedConfig, ANewPlayersFirstStepsAreWithinReach) {
  engine::Assets assets(kRoot);
  const config::ConfigSet c = config::loadConfigSet(assets);
  const int startGold = 500;

  // The snack kiosk (the tutorial hires its clerk) opens with the starting gold and no tickets,
  // and its first clerk is hired from what is left.
  const ShopRow& build = c.tmpShowXiaoMaiDian.dataArray[0];
  const StaffRow& hire = c.tmpShowXiaoMaiDianPeo.dataArray[0];
  EXPECT_EQ(build.Ticket, 0);
  EXPECT_EQ(build.Wood, 0);
  EXPECT_LE(build.Gold + hire.Gold, startGold);
  EXPECT_EQ(hire.Wood, 0);
  EXPECT_LE(hire.TrainingTime, 30) << "the tutorial waits for this hire";

  // The first level is open to everyone, the second opens with the first promotion burst, and
  // the first win pays for the ticket-hall step the tutorial then offers.
  EXPECT_EQ(c.tmpShowGKJinDu.dataArray[0].Ticket, 0);
  EXPECT_LE(c.tmpShowGKJinDu.dataArray[1].Ticket, c.tmpALLDataTOConfig.TimeOutNumberOne);
  const ItemToShouPiao& office = c.tmpShowPiaoConfig.dataArray[0];
  EXPECT_LE(office.Wood, c.tmpShowGKDiaoLUo.dataArray[0].WinWood);
  EXPECT_LE(office.Gold, startGold - build.Gold - hire.Gold + c.tmpShowGKDiaoLUo.dataArray[0].WinGold);
}

// A timed job closes its shop, so the jobs stay short enough for the step to pay back (see
// tools/README.md, "The balance"); the last steps are the longest.
TEST(ShippedConfig, CostsRiseLevelByLevelAndTheLastStepsAreTheLongestJobs) {
  engine::Assets assets(kRoot);
  const config::ConfigSet c = config::loadConfigSet(assets);
  auto rising = [](std::string_view name, const auto& rows) {
    for (size_t i = 2; i + 1 < rows.size(); ++i) {
      EXPECT_GE(rows[i].Gold, rows[i - 1].Gold) << name << " level " << i;
      EXPECT_GE(rows[i].Ticket, rows[i - 1].Ticket) << name << " level " << i;
    }
  };
  config::forEachTable(c, [&](std::string_view path, const auto& table) {
    if constexpr (requires { table.dataArray[0].Gold; table.dataArray[0].Level; }) rising(path, table.dataArray);
  });
  auto lastStep = [](const auto& rows) { return *config::facilityRow(rows, config::kFacilityLevelCap - 1); };
  EXPECT_EQ(lastStep(c.tmpShowKFC.dataArray).figure, 1);
  EXPECT_EQ(lastStep(c.tmpShowCPPeo.dataArray).figure, 1);
  for (const auto& row : c.tmpShowKFC.dataArray)
    EXPECT_LE(row.DecorateTime, lastStep(c.tmpShowKFC.dataArray).DecorateTime) << "fit-out level " << row.Level;
  for (const auto& row : c.tmpShowCPPeo.dataArray)
    EXPECT_LE(row.TrainingTime, lastStep(c.tmpShowCPPeo.dataArray).TrainingTime) << "training level " << row.Level;
  EXPECT_GE(lastStep(c.tmpShowKFC.dataArray).DecorateTime, 10 * 60);
  EXPECT_LE(lastStep(c.tmpShowKFC.dataArray).DecorateTime, 15 * 60);
  EXPECT_LE(lastStep(c.tmpShowCPPeo.dataArray).TrainingTime, 15 * 60);
}

}  // namespace
