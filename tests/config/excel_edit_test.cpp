// The workbook editing tool: one cell into a copy, numbered empty sheets, and never an
// overwritten file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/workbook_fixture.h"
#include "support/temp_dir.h"
#include "tools/lib/excel_edit.h"
#include "tools/lib/xlsx_reader.h"

namespace {

// Checks the workbook editing functions by comparing files before and after each call. readFile()
// takes a file's raw bytes, so an unchanged workbook is proved byte for byte, while edited and new
// ones are opened again with the reader to inspect their sheets and cells. Each test works in its
// own temporary folder, and the order of calls matters, since later steps rely on files made by
// earlier ones.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ExcelEdit, SetWritesOneCellIntoACopy) {
  test_support::TempDir dir;
  config_test::writeWorkbook(dir.path(), "KFC", {{"装修", {{"Level", "Gold"}, {1, 160}}}, {"店员", {{"Level"}, {1}}}});
  const std::string original = readFile(dir.path() / "KFC.xlsx");

  // The sheet counts from 0 but row and column count from 1, so 2, 2 is the cell the reader calls
  // (1, 1), and 160 becomes 175.
  tools::ChangeExcel edit{"KFC", 0, 2, 2, "175"};
  EXPECT_EQ(tools::changeExcel(edit, dir.path(), "KFC_edit"), tools::EditOutcome::Done);
  EXPECT_EQ(readFile(dir.path() / "KFC.xlsx"), original);
  xlsx::Workbook copy = xlsx::Workbook::open(dir.path() / "KFC_edit.xlsx");
  ASSERT_EQ(copy.sheetNames(), (std::vector<std::string>{"装修", "店员"}));
  xlsx::Sheet sheet = copy.sheet(0);
  EXPECT_EQ(sheet.text(1, 1), "175");
  EXPECT_EQ(sheet.cell(1, 0).kind, xlsx::CellKind::Number) << "untouched numbers stay numbers";
  EXPECT_EQ(sheet.text(0, 1), "Gold");
  EXPECT_EQ(copy.sheet(1).text(1, 0), "1");

  // The copy's name is taken now, and an edit never lands on an existing file.
  const std::string copied = readFile(dir.path() / "KFC_edit.xlsx");
  EXPECT_THROW(tools::changeExcel(edit, dir.path(), "KFC_edit"), xlsx::XlsxError);
  EXPECT_EQ(readFile(dir.path() / "KFC_edit.xlsx"), copied);
  // Here the copy would take the name of its own source, which must be refused just like any other
  // existing file.
  EXPECT_THROW(tools::changeExcel(edit, dir.path(), "KFC"), xlsx::XlsxError);
  EXPECT_EQ(readFile(dir.path() / "KFC.xlsx"), original);
  // The workbook has sheets 0 and 1, so sheet 2 is out of range; the failure must not leave a
  // half-made KFC_more.xlsx behind.
  EXPECT_THROW(tools::changeExcel({"KFC", 2, 1, 1, "x"}, dir.path(), "KFC_more"), xlsx::XlsxError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "KFC_more.xlsx"));
}

TEST(ExcelEdit, NewMakesNumberedSheetsAndKeepsWhatExists) {
  test_support::TempDir dir;
  EXPECT_EQ(tools::newExcel({"Fresh", 3, "Sheet"}, dir.path()), tools::EditOutcome::Done);
  EXPECT_EQ(xlsx::Workbook::open(dir.path() / "Fresh.xlsx").sheetNames(), (std::vector<std::string>{"Sheet0", "Sheet1", "Sheet2"}));
  // A count of 0 still makes one sheet, numbered 0.
  EXPECT_EQ(tools::newExcel({"One", 0, "表"}, dir.path()), tools::EditOutcome::Done);
  EXPECT_EQ(xlsx::Workbook::open(dir.path() / "One.xlsx").sheetNames(), (std::vector<std::string>{"表0"}));

  const std::string before = readFile(dir.path() / "Fresh.xlsx");
  EXPECT_THROW(tools::newExcel({"Fresh", 1, "Other"}, dir.path()), xlsx::XlsxError);
  EXPECT_EQ(readFile(dir.path() / "Fresh.xlsx"), before);
}

TEST(ExcelEdit, AnEmptyWorkbookNameDoesNothing) {
  test_support::TempDir dir;
  EXPECT_EQ(tools::newExcel({"", 3, "Sheet"}, dir.path()), tools::EditOutcome::NothingToDo);
  EXPECT_EQ(tools::changeExcel({"", 0, 1, 1, "x"}, dir.path(), ""), tools::EditOutcome::NothingToDo);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
