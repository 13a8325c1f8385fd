#pragma once
// Turns the balance workbooks into the game's table assets. One job names the table kind, the
// workbook, the sheet, the first data row and the asset to write; each kind reads its columns
// into its row type by fixed column positions.
//
//   tools::ImportJob job{tools::tmpAllExcelLine::肯德基升级, "KFC", 0, 2, "KFC"};
//   tools::importToAsset(job, tools::ExcelConfig::excelsFolderPath(root), tools::ExcelConfig::assetPath(root));
//
// Cell rules: a whole-number column takes the cell's decimal number truncated toward zero (12.7
// gives 12, -3.9 gives -3); a float column narrows it to single precision; a text column takes
// the text as it is; a list column splits at "," and parses every piece. An empty or
// non-numeric cell in a number column stops that table's import with an ImportError naming the
// workbook, sheet, row and column, and the asset already in place is kept.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/lib/xlsx_reader.h"

namespace tools {

// The table kinds of the importer, by their designers' names.
enum class tmpAllExcelLine : int {
  安检 = 0,
  ATM = 1,
  售票 = 2,
  咖啡 = 3,
  咖啡店员 = 4,
  小卖店 = 5,
  小卖店店员 = 6,
  特产店 = 7,
  特产店店员 = 8,
  特产店特产物品 = 9,
  肯德基升级 = 10,
  肯德基店员 = 11,
  茶水吧 = 12,
  茶水吧店员 = 13,
  关卡进度 = 14,
  关卡掉落表 = 15,
  关卡养成 = 16,
  角色升级 = 17,
  物品表 = 18,
  签到表 = 19,
  广告表 = 20,
  任务表 = 21,
  新手引导 = 22,
  变现触发 = 23,
};
inline constexpr int kTableKinds = 24;

std::string_view kindName(tmpAllExcelLine kind);
// A kind by number (0 to 23) or by name; none for anything else.
std::optional<tmpAllExcelLine> kindFromText(std::string_view text);

// Where the workbooks and the table assets live under an asset root (the repository's assets/).
struct ExcelConfig {
  static std::filesystem::path excelsFolderPath(const std::filesystem::path& assetRoot) {
    return assetRoot / "AllExcel" / "Excel";
  }
  static std::filesystem::path assetPath(const std::filesystem::path& assetRoot) {
    return assetRoot / "Resources" / "Release";
  }
};

struct ImportJob {
  tmpAllExcelLine Shows = tmpAllExcelLine::安检;  // which table to build
  std::string ExcelName;         // workbook file name without ".xlsx"
  int ExcelYeshu = 0;            // sheet index, counted from 0
  int ExcelYouXiaoHangShu = 0;   // first data row, counted from 0 (the sheet's first row is 0)
  std::string AssetName;         // asset file name without ".asset"
};

class ImportError : public std::runtime_error {
 public:
  ImportError(const std::string& message, std::string workbook, int sheet = -1, long row = -1, long column = -1)
      : std::runtime_error(message), workbook_(std::move(workbook)), sheet_(sheet), row_(row), column_(column) {}
  const std::string& workbook() const { return workbook_; }
  int sheet() const { return sheet_; }
  long row() const { return row_; }        // from 0, -1 when not about a cell
  long column() const { return column_; }  // from 0, -1 when not about a cell

 private:
  std::string workbook_;
  int sheet_;
  long row_, column_;
};

struct ImportResult {
  nlohmann::json asset;            // {"dataArray": [...]}
  std::vector<std::string> notes;  // rows left out and similar remarks, for the log
};

// Converts one sheet. Fields that no column fills (sprites set in the editor) are taken from
// the matching row of previous, the asset being replaced, when given; rows match by the value of
// their first column.
ImportResult importSheet(tmpAllExcelLine kind, const xlsx::Sheet& sheet, int firstRow, std::string_view workbookName,
                         int sheetIndex, const nlohmann::json* previous = nullptr);

// Reads excelsFolder/ExcelName.xlsx and converts the job's sheet.
ImportResult importTable(const ImportJob& job, const std::filesystem::path& excelsFolder,
                         const nlohmann::json* previous = nullptr);

// importTable, then writes assetFolder/AssetName.asset through a temporary file and a rename.
// The asset being replaced supplies the editor-set fields; on any error it stays as it was.
ImportResult importToAsset(const ImportJob& job, const std::filesystem::path& excelsFolder,
                           const std::filesystem::path& assetFolder);
// The two halves of importToAsset, so a result can be checked before anything is written.
ImportResult importForAsset(const ImportJob& job, const std::filesystem::path& excelsFolder,
                            const std::filesystem::path& assetFolder);
void writeAsset(const ImportJob& job, const std::filesystem::path& assetFolder, ImportResult& result);

// The text an asset file holds for a JSON value (two-space indent, UTF-8, final newline).
std::string assetText(const nlohmann::json& asset);

}  // namespace tools
