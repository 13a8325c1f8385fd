#pragma once
// Small workbooks made by the tests themselves.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/lib/workbook_content.h"

namespace config_test {

using Rows = std::vector<std::vector<tools::CellValue>>;

// Writes folder/name.xlsx with one sheet per entry.
inline std::filesystem::path writeWorkbook(const std::filesystem::path& folder, const std::string& name,
                                           std::vector<std::pair<std::string, Rows>> sheets) {
  tools::WorkbookContent book{name, {}};
  for (auto& [sheetName, rows] : sheets) book.sheets.push_back({sheetName, std::move(rows)});
  std::filesystem::create_directories(folder);
  tools::writeWorkbook(book, folder);
  return folder / (name + ".xlsx");
}

// Writes a workbook whose parts are given as text, for XML the writer library never produces.
std::filesystem::path writeRawWorkbook(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& parts);

}  // namespace config_test
