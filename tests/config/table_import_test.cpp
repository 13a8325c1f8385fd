// The spreadsheet importer on small workbooks made here: how cells become fields, the table
// kinds with rules of their own, and what a bad cell does to the asset in place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/workbook_fixture.h"
#include "engine/assets.h"
#include "support/temp_dir.h"
#include "tools/lib/table_import.h"
#include "tools/lib/xlsx_reader.h"

namespace {

using config_test::Rows;
using config_test::writeWorkbook;
using tools::CellValue;
using tools::ImportError;
using tools::ImportJob;
using K = tools::tmpAllExcelLine;

// Binary mode keeps the bytes as they are on disk, so two results can be compared byte for byte. A
// file that cannot be opened yields an empty string and no error, so a caller should first check
// that the text holds something.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Writes a one-sheet workbook and runs the import on it, returning only the rows of the asset.
// firstRow counts from 0, so the default of 1 skips a single header row. An ImportError passes
// through to the caller.
nlohmann::json importOne(const test_support::TempDir& dir, K kind, const std::string& name, Rows rows, int firstRow = 1) {
  writeWorkbook(dir.path(), name, {{"Sheet0", std::move(rows)}});
  return tools::importTable({kind, name, 0, firstRow, name}, dir.path()).asset["dataArray"];
}

// Turns an expected failure into text that can be searched. An import that succeeds gives "(no
// error)", which matches none of the fragments looked for, so a missing error fails the test.
// Exceptions of other types are not caught here.
std::string importError(const test_support::TempDir& dir, K kind, const std::string& name, Rows rows) {
  try {
    importOne(dir, kind, name, std::move(rows));
  } catch (const ImportError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(TableImport, NumberCellsTruncateTowardZeroAndFloatsNarrow) {
  test_support::TempDir dir;
  auto rows = importOne(dir, K::安检, "AnJian",
                        {{"Level", "Gold", "Wood", "Speed", "Ticket", "path", "figure"},
                         {1, 12.7, -3.9, 2.75, "3.9", "AnJian/Level1", 1},
                         {2, "  40 ", 0.5, 1.1, -0.2, 7, 2}});
  // ASSERT stops the test here if the count is wrong, since the lines below index both rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["Gold"], 12);
  // Truncation and rounding down differ below zero: -3.9 becomes -3, where a floor would give -4.
  EXPECT_EQ(rows[0]["Wood"], -3);
  EXPECT_EQ(rows[0]["Ticket"], 3);  // a number typed as text converts the same way
  // JSON numbers are held as doubles, so the value is narrowed to float before the comparison.
  // 2.75 is exact in both types, but 1.1 in the next row is not, and comparing it as a double with
  // 1.1f would fail.
  EXPECT_EQ(rows[0]["Speed"].get<float>(), 2.75f);
  EXPECT_EQ(rows[0]["path"], "AnJian/Level1");
  EXPECT_EQ(rows[0]["tmpAllSprite"], nlohmann::json::array());  // set in the editor, not by a column
  // The cell is the text "  40 ", so the blanks around a typed number do not count against it.
  EXPECT_EQ(rows[1]["Gold"], 40);
  EXPECT_EQ(rows[1]["Wood"], 0);
  EXPECT_EQ(rows[1]["Ticket"], 0);
  EXPECT_EQ(rows[1]["Speed"].get<float>(), 1.1f);
  EXPECT_EQ(rows[1]["path"], "7");  // a number in a text column keeps its text
}

TEST(TableImport, ListCellsSplitAtCommas) {
  test_support::TempDir dir;
  auto cities = importOne(dir, K::关卡养成, "Cities",
                          {{"CityID", "CityName", "Speed", "Time", "WoodNumber", "GoldNumber", "SpecialtyID", "number"},
                           {1, "北京", 45, 25, 15, 200, "1,2,3", "4, 3 ,2.9"},
                           {2, "天津", 60, 30, 30, 320, 7, "5"}});
  // The same column holds text in one row and a plain number in the next, and both must come out
  // as a list.
  EXPECT_EQ(cities[0]["SpecialtyID"], nlohmann::json({1, 2, 3}));
  // Each entry is trimmed and then truncated like a single cell: "4, 3 ,2.9" gives 4, 3 and 2.
  EXPECT_EQ(cities[0]["number"], nlohmann::json({4, 3, 2}));
  EXPECT_EQ(cities[1]["SpecialtyID"], nlohmann::json({7}));  // a single number is a list of one
  EXPECT_EQ(cities[0]["CityName"], "北京");

  auto office = importOne(dir, K::售票, "Office",
                          {{"Level", "Gold", "Wood", "Price", "Speed", "Ticket", "Window", "path", "output", "LeveNumbewr"},
                           {1, 300, 30, 5, "2.5,2.25,0", 15, 2, "x", 5, 2}});
  // Here Speed is a list of fractions, while in the first test the column of the same name was a
  // single float: the table kind decides how a column is read, not its title. The three values are
  // exact in binary, so no narrowing is needed.
  EXPECT_EQ(office[0]["Speed"], nlohmann::json({2.5, 2.25, 0.0}));
}

TEST(TableImport, BadNumberCellsNameTheirPlace) {
  // The cell under test goes into the last column of the table that kind selects, and expected is
  // a fragment of the message, not the whole of it.
  struct Case {
    CellValue cell;
    K kind;
    std::string expected;
  };
  // The first case spells out the position: the cell is in the second row and third column, hence
  // C2. List entries are counted from 1, so "1,2," fails at entry 3, the empty piece after the
  // last comma, and "1,,3" at entry 2. A comma is an error in the single-number field even though
  // the list field accepts it, and hexadecimal text is refused.
  const Case cases[] = {
      {CellValue{}, K::签到表, "cell C2 (row 2, column 3), field Number: empty where a number is needed"},
      {"abc", K::签到表, "field Number: \"abc\" is not a number"},
      {"1,2", K::签到表, "field Number: \"1,2\" is not a number"},
      {"0x10", K::签到表, "\"0x10\" is not a number"},
      {9.9e12, K::签到表, "is beyond the range of a whole number"},
      {"1,2,", K::关卡养成, "field number: list entry 3: empty"},
      {"1,,3", K::关卡养成, "field number: list entry 2: empty"},
      {"4,x", K::关卡养成, "field number: list entry 2: \"x\" is not a number"},
  };
  for (const Case& c : cases) {
    // A new folder for each case lets them all use the workbook name Book without meeting the file
    // of the case before.
    test_support::TempDir dir;
    Rows rows = c.kind == K::签到表 ? Rows{{"Day", "items", "Number"}, {1, 1001, c.cell}}
                                    : Rows{{"CityID", "CityName", "Speed", "Time", "WoodNumber", "GoldNumber", "SpecialtyID", "number"},
                                           {1, "北京", 45, 25, 15, 200, "1,2,3", c.cell}};
    std::string error = importError(dir, c.kind, "Book", std::move(rows));
    // The workbook and sheet are checked for every case, which is why the fragments above can
    // begin at the cell or the field.
    EXPECT_NE(error.find("Book.xlsx, sheet 0 \"Sheet0\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "expected: " << c.expected << "\n   got: " << error;
  }
}

TEST(TableImport, ABadCellStopsTheTableAndKeepsTheAssetInPlace) {
  test_support::TempDir dir;
  const auto excels = dir.path() / "Excel", release = dir.path() / "Release";
  // This sheet has two header rows, a Chinese one and one with the field names, so the job below
  // starts its data at row 2.
  Rows header = {{"等级", "装修编号", "装修时间", "升级金币", "升级木材", "售价", "车票", "路径", "计时", "产出", "钻石", "档次"},
                 {"Level", "Decorate", "DecorateTime", "Gold", "Wood", "Price", "Ticket", "path", "figure", "output", "Diamond", "tmpAllNumber"}};
  Rows good = header;
  good.push_back({0, 0, 0, 600, 20, 0, 10, "p", 0, 0, 0, 0});
  good.push_back({1, 1, 0, 160, 0, 14, 16, "p", 0, 14, 0, 1});
  writeWorkbook(excels, "KFC", {{"装修", good}});
  const ImportJob job{K::肯德基升级, "KFC", 0, 2, "KFC"};
  tools::importToAsset(job, excels, release);
  // The asset as the good import left it, kept to be compared with the file after the failed one.
  const std::string before = readFile(release / "KFC.asset");
  // Proves that the first import wrote real values. Without it, two empty reads would compare
  // equal at the end and the test would pass with no asset at all.
  ASSERT_NE(before.find("\"Gold\": 160"), std::string::npos);

  Rows bad = header;
  bad.push_back({0, 0, 0, 600, 20, 0, 10, "p", 0, 0, 0, 0});
  // The bad cell is in the second data row, so the row before it has valid values. An importer
  // that wrote rows as it went would already have changed the asset by then.
  bad.push_back({1, 1, 0, CellValue{}, 0, 14, 16, "p", 0, 14, 0, 1});
  std::filesystem::remove(excels / "KFC.xlsx");
  writeWorkbook(excels, "KFC", {{"装修", bad}});
  try {
    tools::importToAsset(job, excels, release);
    // FAIL leaves the test at once, so the checks after the try block run only when an ImportError
    // was caught.
    FAIL() << "the import went through";
  } catch (const ImportError& e) {
    // The message counts rows and columns from 1 as a spreadsheet does, while row() and column()
    // count from 0. Two header rows and one good row put the bad one at index 3, shown as row 4,
    // and Gold is at column index 3, shown as D.
    EXPECT_STREQ(e.what(), "KFC.xlsx, sheet 0 \"装修\", cell D4 (row 4, column 4), field Gold: empty where a number is needed");
    EXPECT_EQ(e.workbook(), "KFC");
    EXPECT_EQ(e.sheet(), 0);
    EXPECT_EQ(e.row(), 3);
    EXPECT_EQ(e.column(), 3);
  }
  // Byte equality shows that the failed import neither rewrote nor cut short the earlier asset.
  EXPECT_EQ(readFile(release / "KFC.asset"), before);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(release)) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST(TableImport, TheTeaShopSheetSwapsTierAndDiamond) {
  test_support::TempDir dir;
  // Both kinds read the very same row, with 8 in column 10 and 2 in column 11. The header row is
  // only "h", so the fields must be found by position and not by title. The tea shop takes column
  // 10 as tmpAllNumber and column 11 as Diamond, and the other kind takes them the other way
  // round.
  Rows rows = {{"h"}, {0, 0, 0, 100, 0, 0, 0, "p", 1, 0, 8, 2}};
  auto tea = importOne(dir, K::茶水吧, "Tea", rows);
  auto kfc = importOne(dir, K::肯德基升级, "Kfc", rows);
  EXPECT_EQ(tea[0]["tmpAllNumber"], 8);
  EXPECT_EQ(tea[0]["Diamond"], 2);
  EXPECT_EQ(kfc[0]["Diamond"], 8);
  EXPECT_EQ(kfc[0]["tmpAllNumber"], 2);
}

TEST(TableImport, FragmentCostsComeFromTheEvenColumns) {
  test_support::TempDir dir;
  // Columns 0, 1 and the odd ones carry notes that would not parse as numbers.
  auto rows = importOne(dir, K::角色升级, "JSSJ",
                        {{"h"}, {"一级", "说明", 1, "碎片", 2, "碎片", 3, "碎片", 4, "碎片", 5, "碎片", 6, "碎片", 7, "碎片", 8}});
  // Columns 2, 4 and so on up to 16 hold 1 to 8 and fill the eight fields in this order. Comparing
  // the whole object also fails on an extra field.
  EXPECT_EQ(rows[0], nlohmann::json({{"NumberToYD", 1}, {"NumberToKSFW", 2}, {"NumberToKSSD", 3}, {"NumberToYWD", 4},
                                     {"NumberToD", 5}, {"NumberToBZ", 6}, {"NumberToWY", 7}, {"NumberToZD", 8}}));
}

TEST(TableImport, AdRowsKeepRewardListsOnlyForIds3And6) {
  test_support::TempDir dir;
  Rows rows = {{"h"}};
  // The row with ID 1 has text in the reward column that would not parse as numbers. That the
  // import succeeds shows the column is not parsed for that row, rather than parsed and then
  // thrown away.
  for (int id = 1; id <= 7; ++id)
    rows.push_back({id, "n", "e", 1, 2.5, 3, 4, id == 1 ? CellValue("not a list") : CellValue("1001,1003"), 5, 6});
  auto ads = importOne(dir, K::广告表, "GG", rows);
  ASSERT_EQ(ads.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    int id = ads[i]["ID"];
    // The other rows hold the same valid list "1001,1003" as IDs 3 and 6 and must still end up
    // with an empty one.
    EXPECT_EQ(ads[i]["WuPiNBiaoID"], (id == 3 || id == 6) ? nlohmann::json({1001, 1003}) : nlohmann::json::array()) << "ID " << id;
  }
  EXPECT_EQ(ads[2]["time"].get<float>(), 2.5f);
}

TEST(TableImport, TaskSheetsReadEveryRowWithContent) {
  test_support::TempDir dir;
  writeWorkbook(dir.path(), "RenWu",
                {{"每日任务",
                  {{"ID", "Description", "Tasktype", "Numbertasks", "ItemID", "ItemNumber"},
                   {1, "接待旅客", 2, 100, 1001, 800},
                   {2, CellValue{}, 3, 80, 1003, 40},  // an id without a description is still a task
                   {},
                   {3, "赢得比赛", 19, 1, 1004, 2},
                   {},
                   {}}}});
  auto result = tools::importTable({K::任务表, "RenWu", 0, 1, "RenWu1"}, dir.path());
  auto rows = result.asset["dataArray"];
  // Five rows follow the last task's predecessors and gaps included, yet only the three with
  // content become tasks: the gap neither ends the reading nor produces a blank task.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1]["ID"], 2);
  // An empty cell in a text column becomes an empty string, whereas in a number column it is an
  // error.
  EXPECT_EQ(rows[1]["Description"], "");
  EXPECT_EQ(rows[2]["ID"], 3);
  ASSERT_EQ(result.notes.size(), 1u);
  // The gap sits at index 3, reported as row 4 counted from 1. The two empty rows after the last
  // task are not mentioned in the note.
  EXPECT_NE(result.notes[0].find("left out 1 empty row (4)"), std::string::npos) << result.notes[0];
}

TEST(TableImport, TutorialSheetsKeepEveryLine) {
  test_support::TempDir dir;
  Rows rows = {{"ID", "dialogue"}};
  for (int i = 1; i <= 30; ++i) rows.push_back({i, "第" + std::to_string(i) + "句"});
  writeWorkbook(dir.path(), "XSYD", {{"新手引导", rows}});
  auto result = tools::importTable({K::新手引导, "XSYD", 0, 1, "XSYD"}, dir.path());
  ASSERT_EQ(result.asset["dataArray"].size(), 30u);
  EXPECT_EQ(result.asset["dataArray"][29], nlohmann::json({{"ID", 30}, {"dialogue", "第30句"}}));
  ASSERT_EQ(result.notes.size(), 1u);
  EXPECT_NE(result.notes[0].find("read 30 dialogue lines"), std::string::npos) << result.notes[0];
}

TEST(TableImport, SheetAndRowLimits) {
  test_support::TempDir dir;
  writeWorkbook(dir.path(), "QDB", {{"签到", {{"Day", "items", "Number"}, {1, 1001, 500}}}});
  // The sheet has 2 rows, so a first data row of 2 points just past the last one. That is allowed
  // and gives an empty table; 3 is the first value refused.
  EXPECT_EQ(tools::importTable({K::签到表, "QDB", 0, 2, "QDB"}, dir.path()).asset["dataArray"], nlohmann::json::array());

  // Takes a whole job, so that each check below can spoil one part of it: the first row, the sheet
  // index or the workbook name.
  auto errorOf = [&](ImportJob job) -> std::string {
    try {
      tools::importTable(job, dir.path());
    } catch (const ImportError& e) {
      return e.what();
    }
    return "(no error)";
  };
  EXPECT_NE(errorOf({K::签到表, "QDB", 0, 3, "QDB"}).find("the first data row 3 is past the end of the sheet (2 rows)"), std::string::npos);
  EXPECT_NE(errorOf({K::签到表, "QDB", 1, 1, "QDB"}).find("QDB.xlsx: has no sheet 1 (it has 1 sheet, counted from 0)"), std::string::npos);
  EXPECT_NE(errorOf({K::签到表, "Nope", 0, 1, "QDB"}).find("Nope.xlsx: no such workbook"), std::string::npos);
  // A workbook name may not carry a path, so "../QDB" is refused by its form and not reported as a
  // workbook that was not found.
  EXPECT_NE(errorOf({K::签到表, "../QDB", 0, 1, "QDB"}).find("must be a plain file name"), std::string::npos);
}

TEST(TableImport, EditorSetFieldsSurviveAReimport) {
  test_support::TempDir dir;
  const auto excels = dir.path() / "Excel", release = dir.path() / "Release";
  writeWorkbook(excels, "WPB", {{"物品", {{"WPID", "WPName", "WpExcel", "Type"}, {1001, "金币", "", 1}, {1003, "木材", "", 1}}}});
  const ImportJob job{K::物品表, "WPB", 0, 1, "WPB"};
  tools::importToAsset(job, excels, release);
  // The icons are set in the editor on the asset...
  auto asset = engine::Assets::parseJson(readFile(release / "WPB.asset"), "WPB.asset");
  // Index 1 is the wood row, WPID 1003, at this point.
  asset["dataArray"][1]["ImagHand"] = "UI/Items/Item_1003";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the next import reads the asset.
  std::ofstream(release / "WPB.asset") << tools::assetText(asset);
  // ...and a designer then adds an item in front of wood.
  std::filesystem::remove(excels / "WPB.xlsx");
  writeWorkbook(excels, "WPB", {{"物品", {{"WPID", "WPName", "WpExcel", "Type"}, {1001, "金币", "", 1}, {1002, "钻石", "", 1}, {1003, "木材", "", 1}}}});
  auto rows = tools::importToAsset(job, excels, release).asset["dataArray"];
  ASSERT_EQ(rows.size(), 3u);
  // Wood has moved from index 1 to index 2 and its icon came along, so rows are matched by WPID.
  // Matching by position would have given the icon to the new item 1002, which must start without
  // one.
  EXPECT_EQ(rows[2]["ImagHand"], "UI/Items/Item_1003");
  EXPECT_EQ(rows[1]["ImagHand"], "");
}

// Parts written by hand: what other spreadsheet programs store and the writer library does not.
TEST(XlsxReader, ReadsSharedInlineAndFormulaStringsPlacedByReference) {
  test_support::TempDir dir;
  auto file = config_test::writeRawWorkbook(
      dir.path() / "Raw.xlsx",
      {{"_rels/.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
       {"xl/workbook.xml",
        R"(<?xml version="1.0"?><x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<x:sheets><x:sheet name="说明" sheetId="1" r:id="rId2"/><x:sheet name="物品" sheetId="2" r:id="rId1"/></x:sheets></x:workbook>)"},
       {"xl/_rels/workbook.xml.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/items.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/notes.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/></Relationships>)"},
       {"xl/strings.xml",
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>金币</t></si><si><r><t>升级</t></r><r><t xml:space="preserve"> 用的</t></r><rPh><t>しょう</t></rPh></si><si><t>a_x000D_b</t></si></sst>)"},
       {"xl/worksheets/notes.xml",
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"},
       {"xl/worksheets/items.xml",
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>WPID</t></is></c></row>)"
        R"(<row r="3"><c r="D3"><v>2.7</v></c><c r="A3"><v>1001</v></c><c r="B3" t="s"><v>0</v></c><c r="C3" t="s"><v>1</v></c></row>)"
        R"(<row><c><v>1002</v></c><c t="str"><f>"钻"&amp;"石"</f><v>钻石</v></c><c t="s"><v>2</v></c><c><v>-1.5</v></c><c s="4"/></row>)"
        R"(</sheetData></worksheet>)"}});
  // The parts above mix forms that the format allows: a namespace prefix on the workbook elements,
  // one absolute and one relative sheet target, and relationship ids that run against the sheet
  // order.
  xlsx::Workbook book = xlsx::Workbook::open(file);
  // The order is that of the sheet elements, not of their rId numbers: the first sheet listed
  // points to rId2.
  ASSERT_EQ(book.sheetNames(), (std::vector<std::string>{"说明", "物品"}));
  xlsx::Sheet sheet = book.sheet(1);
  // The XML has three row elements. The one marked 3 leaves a gap at index 1, and the last has no
  // number and so follows as the fourth.
  EXPECT_EQ(sheet.rowCount(), 4u);
  EXPECT_TRUE(sheet.rowIsEmpty(1));
  EXPECT_EQ(sheet.text(0, 0), "WPID");
  // The two runs of the rich text are joined with the preserved blank between them, and the
  // phonetic text in rPh is left out.
  EXPECT_EQ(sheet.text(2, 2), "升级 用的");
  // The format writes a control character as _xHHHH_ with its hexadecimal code, so _x000D_ is read
  // back as a carriage return.
  EXPECT_EQ(sheet.text(3, 2), "a\rb");

  auto rows = tools::importSheet(K::物品表, sheet, 2, "Raw", 1).asset["dataArray"];
  ASSERT_EQ(rows.size(), 2u);
  // D3 comes first in the XML yet lands in the fourth column, because its reference decides the
  // place. Its 2.7 is truncated to a Type of 2.
  EXPECT_EQ(rows[0], nlohmann::json({{"WPID", 1001}, {"WPName", "金币"}, {"WpExcel", "升级 用的"}, {"Type", 2}, {"ImagHand", ""}, {"ImagHand2", ""}}));
  EXPECT_EQ(rows[1]["WPName"], "钻石");  // the formula's cached text
  // The cells of this row have no references, so each takes the next column: -1.5 is the fourth
  // and becomes -1.
  EXPECT_EQ(rows[1]["Type"], -1);
  EXPECT_THROW(xlsx::Workbook::open(dir.write("Broken.xlsx", "not a zip")), xlsx::XlsxError);
}

}  // namespace
