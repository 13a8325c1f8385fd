#pragma once
// A workbook's cells in memory, for writing generated sheets: each cell is empty, a number or a
// text. Numbers keep the shortest form of the value they were given, so 0.7f is written as 0.7.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "tools/lib/xlsx_writer.h"

namespace tools {

struct CellValue {
  std::variant<std::monostate, double, std::string> value;
  CellValue() = default;
  CellValue(int v) : value(static_cast<double>(v)) {}
  CellValue(double v) : value(v) {}
  // A float as the decimal a designer would type (0.7, not 0.699999988079071).
  CellValue(float v);
  CellValue(std::string v) : value(std::move(v)) {}
  CellValue(const char* v) : value(std::string(v)) {}
};

struct SheetContent {
  std::string name;
  std::vector<std::vector<CellValue>> rows;
};

struct WorkbookContent {
  std::string name;  // file name without ".xlsx"
  std::vector<SheetContent> sheets;
};

void writeWorkbook(const WorkbookContent& book, const std::filesystem::path& folder,
                   xlsx::WorkbookWriter::Existing existing = xlsx::WorkbookWriter::Existing::Refuse);

}  // namespace tools
