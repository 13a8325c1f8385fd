// The importer checks what it would write against the game's rules first, in every mode, and
// reads workbooks without padding rows out to their last cell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "config/workbook_fixture.h"
#include "core/config/config_load.h"
#include "core/config/tables.h"
#include "engine/assets.h"
#include "support/temp_dir.h"
#include "tools/lib/table_import.h"
#include "tools/lib/xlsx_reader.h"
#include "tools/lib/xlsx_writer.h"

namespace {
namespace fs = std::filesystem;

// Runs the import_tables program on a private copy of the shipped assets, and calls the workbook
// reader and the configuration loader directly on extreme input. importTables() returns the exit
// code and the captured output, and releaseFiles() takes a picture of the asset folder by name and
// content, so comparing two pictures shows a file that was changed, added or removed. The first
// test damages a workbook, expects a refusal in each mode, then restores the saved bytes and
// expects success. The other two build their input by hand: a very wide sheet and deeply nested
// lists.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int code;
  std::string out;
};

Outcome importTables(const fs::path& root, const std::string& args) {
  const fs::path out = root / "import-out.txt";
  // Both output streams go to one file, which is overwritten by each run and read back before
  // returning. The quotes keep paths with spaces in one piece.
  std::string cmd = fmt::format("'{}/import_tables' --assets '{}' {} >'{}' 2>&1", STATION_TOOL_DIR, root.string(), args,
                                out.string());
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, not an exit code; a program ended by a signal has no exit
  // code and is reported as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out)};
}

// Every file under Release/, by name.
std::map<std::string, std::string> releaseFiles(const fs::path& root) {
  // Directory iteration has no fixed order, so the map sorts by name and makes two pictures
  // comparable.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(tools::ExcelConfig::assetPath(root)))
    files[e.path().filename().string()] = readBytes(e.path());
  return files;
}

TEST(ImportChecks, ATableThatBreaksTheGamesRulesIsWrittenInNoMode) {
  test_support::TempDir dir;
  const fs::path root = dir.path();
  fs::copy(engine::Assets::defaultRoot(), root, fs::copy_options::recursive);
  const fs::path excels = tools::ExcelConfig::excelsFolderPath(root);
  const fs::path shippedAtm = excels / "ATM.xlsx";
  // Kept in memory because the file itself is about to be replaced; the end of the test writes
  // these bytes back.
  const std::string goodWorkbook = readBytes(shippedAtm);
  {
    // The ATM's first row with a time of 0: every cell reads, but the game divides by it.
    xlsx::Workbook book = xlsx::Workbook::open(shippedAtm);
    std::vector<xlsx::Sheet> sheets;
    // Every sheet is read before the workbook is removed, so the rebuilt file differs in one cell
    // but still has all its sheets.
    for (size_t i = 0; i < book.sheetCount(); ++i) sheets.push_back(book.sheet(i));
    // Indexes count from 0, so this is cell D3. The importer calls it row 0 because it counts data
    // rows, which begin below two heading rows.
    sheets[0].set(2, 3, {xlsx::CellKind::Number, "0"});
    fs::remove(shippedAtm);
    xlsx::WorkbookWriter out(shippedAtm);
    for (const auto& s : sheets) out.copySheet(s);
    out.close();
  }
  const auto before = releaseFiles(root);
  const std::string rule = "Release/ATM: row 0 (Level 0): Time: must not be 0";

  // The empty string is a plain import of everything; the other two narrow it to one table or only
  // check.
  for (const char* mode : {"--only ATM", "", "--check"}) {
    SCOPED_TRACE(mode);
    Outcome r = importTables(root, mode);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(rule), std::string::npos) << r.out;
    EXPECT_EQ(releaseFiles(root), before);
  }
  // A job with an asset name of its own is held to the rules of its kind.
  Outcome job = importTables(root, "--kind ATM --workbook ATM --asset ATM2");
  EXPECT_EQ(job.code, 1) << job.out;
  // The expected text joins up as "Release/ATM2 (as Release/ATM: row 0 (Level 0): Time: must not
  // be 0", naming both the asset asked for and the table whose rules were applied.
  EXPECT_NE(job.out.find("Release/ATM2 (as " + rule), std::string::npos) << job.out;
  EXPECT_FALSE(fs::exists(tools::ExcelConfig::assetPath(root) / "ATM2.asset"));

  // With the workbook mended, the same commands pass and write.
  fs::remove(shippedAtm);
  std::ofstream(shippedAtm, std::ios::binary) << goodWorkbook;
  EXPECT_EQ(importTables(root, "--only ATM").code, 0);
  EXPECT_EQ(importTables(root, "--check").code, 0);
  // Importing the mended workbook must reproduce the shipped asset byte for byte, not merely
  // succeed.
  EXPECT_EQ(releaseFiles(root), before);
}

TEST(ImportChecks, AWorkbookWithACellFarRightOnEveryRowReadsWithoutPadding) {
  test_support::TempDir dir;
  const size_t rows = 20000;
  std::string sheetXml =
      R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
  // Each row holds its own number in column A and a 7 in XFD, the last column a sheet can have: 24
  // x 676 + 6 x 26 + 4 = 16,384.
  for (size_t r = 1; r <= rows; ++r) sheetXml += fmt::format(R"(<row r="{0}"><c r="A{0}"><v>{0}</v></c><c r="XFD{0}"><v>7</v></c></row>)", r);
  sheetXml += "</sheetData></worksheet>";
  // The smallest package the reader can follow: the root relationships lead to the workbook, whose
  // sheet entry rId1 leads through its own relationships to the sheet's XML.
  auto file = config_test::writeRawWorkbook(
      dir.path() / "Wide.xlsx",
      {{"_rels/.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
       {"xl/workbook.xml",
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Wide" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
       {"xl/_rels/workbook.xml.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/wide.xml"/></Relationships>)"},
       {"xl/worksheets/wide.xml", sheetXml}});
  // Padded, these rows would take 20,000 x 16,384 cells (gigabytes); read, they take 40,000.
  xlsx::Sheet sheet = xlsx::Workbook::open(file).sheet(0);
  EXPECT_EQ(sheet.rowCount(), rows);
  EXPECT_EQ(sheet.columnCount(), xlsx::kMaxColumns);
  size_t cells = 0;
  // cellsOf() gives the stored cells, two per row here, whereas cellsInRow() below measures up to
  // the last used column, so it says 16,384 for the same row.
  for (size_t r = 0; r < rows; ++r) cells += sheet.cellsOf(r).size();
  EXPECT_EQ(cells, 2 * rows);
  EXPECT_EQ(sheet.text(rows - 1, 0), std::to_string(rows));
  EXPECT_EQ(sheet.text(rows - 1, xlsx::kMaxColumns - 1), "7");
  EXPECT_EQ(sheet.text(5, 100), "");
  EXPECT_EQ(sheet.cellsInRow(0), xlsx::kMaxColumns);
  // Clearing the far cell shortens the row again.
  sheet.set(0, xlsx::kMaxColumns - 1, {});
  EXPECT_EQ(sheet.cellsInRow(0), 1u);
}

TEST(ImportChecks, ATableNestedTooDeepIsTheTablesErrorNotACrash) {
  test_support::TempDir dir;
  engine::Assets assets(dir.path());
  // A reader that recursed once per bracket without a limit could run out of stack here, which no
  // catch block could handle.
  dir.write("Resources/Release/KFC.asset", "{ \"dataArray\": " + std::string(100000, '[') + std::string(100000, ']') + " }");
  try {
    config::loadOrThrow<ExcelLineManageToKFC>(assets, "Release/KFC");
    FAIL() << "loaded";
  } catch (const config::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("Release/KFC"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("nest deeper than"), std::string::npos) << e.what();
  }
  // Within the limit, a list where a row belongs is a plain kind error.
  dir.write("Resources/Release/CSB.asset", "{ \"dataArray\": " + std::string(90, '[') + std::string(90, ']') + " }");
  try {
    config::loadOrThrow<ExcelLineManageToCSB>(assets, "Release/CSB");
    FAIL() << "loaded";
  } catch (const config::ConfigError& e) {
    // The outer bracket of the 90 is dataArray itself, so its element 0 is the first list found in
    // a row's place.
    EXPECT_NE(std::string(e.what()).find("Release/CSB: dataArray[0]: expected an object, found a list"), std::string::npos)
        << e.what();
  }
}

}  // namespace
