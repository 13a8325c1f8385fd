// The import_tables program on a copy of one shipped workbook.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/workbook_fixture.h"
#include "engine/assets.h"
#include "support/temp_dir.h"
#include "tools/lib/table_import.h"

namespace {

// Runs the import_tables program twice for one table, first with the shipped workbook and then
// with a broken one under the same name. The temporary root holds just that workbook, and run()
// sends the program's output to a file that readFile() loads for the message checks. The asset
// written by the first run is the reference for the second, so the two must stay in this order.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int run(const std::string& args, const std::filesystem::path& output) {
  std::string cmd = std::string(STATION_TOOL_DIR) + "/import_tables " + args + " >'" + output.string() + "' 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ImportTablesProgram, ImportsOneTableAndKeepsItWhenTheWorkbookBreaks) {
  test_support::TempDir dir;
  const auto root = dir.path();
  const auto shipped = tools::ExcelConfig::excelsFolderPath(engine::Assets::defaultRoot());
  std::filesystem::create_directories(tools::ExcelConfig::excelsFolderPath(root));
  std::filesystem::copy_file(shipped / "QDB.xlsx", tools::ExcelConfig::excelsFolderPath(root) / "QDB.xlsx");
  const auto asset = tools::ExcelConfig::assetPath(root) / "QDB.asset";

  EXPECT_EQ(run("--assets '" + root.string() + "' --only QDB", root / "out.txt"), 0) << readFile(root / "out.txt");
  const std::string imported = readFile(asset);
  EXPECT_NE(imported.find("\"items\": 1001"), std::string::npos);

  std::filesystem::remove(tools::ExcelConfig::excelsFolderPath(root) / "QDB.xlsx");
  // Two heading rows put the data in row 3, and the text stands in its second column, which is the
  // cell B3 the message must name.
  config_test::writeWorkbook(tools::ExcelConfig::excelsFolderPath(root), "QDB",
                             {{"签到", {{"天数"}, {"Day"}, {1, "金币", 500}}}});
  EXPECT_EQ(run("--assets '" + root.string() + "' --only QDB", root / "out.txt"), 1);
  EXPECT_NE(readFile(root / "out.txt").find("QDB.xlsx, sheet 0 \"签到\", cell B3 (row 3, column 2), field items: \"金币\" is not a number"),
            std::string::npos)
      << readFile(root / "out.txt");
  // The failed import must leave the earlier asset exactly as it was.
  EXPECT_EQ(readFile(asset), imported);

  // An unknown kind is a usage error, so the code is 2 rather than 1.
  EXPECT_EQ(run("--assets '" + root.string() + "' --kind 99", root / "out.txt"), 2);
}

}  // namespace
