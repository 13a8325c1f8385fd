#pragma once
// Writes .xlsx workbooks through libxlsxwriter. The workbook is written to a temporary file
// beside the target and only then moved into place, so a failed write leaves nothing behind;
// with Existing::Refuse an existing target is an error and stays untouched.
//
//   xlsx::WorkbookWriter out("KFC.xlsx");
//   size_t s = out.addSheet("Sheet0");
//   out.setText(s, 0, 0, "等级");
//   out.setNumber(s, 1, 0, 1);
//   out.close();
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lib/xlsx_reader.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace xlsx {

class WorkbookWriter {
 public:
  enum class Existing { Refuse, Replace };

  explicit WorkbookWriter(std::filesystem::path target, Existing existing = Existing::Refuse);
  ~WorkbookWriter();  // a workbook never closed is discarded
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // Adds a sheet and returns its position; a name the format refuses or that is taken throws.
  size_t addSheet(std::string_view name);
  void setText(size_t sheet, size_t row, size_t column, std::string_view text);
  void setNumber(size_t sheet, size_t row, size_t column, double value);
  void setBoolean(size_t sheet, size_t row, size_t column, bool value);
  // Copies a read cell, keeping numbers numbers; errors are written as their text.
  void setCell(size_t sheet, size_t row, size_t column, const Cell& cell);
  // Copies every cell of a read sheet into a new sheet of the same name.
  size_t copySheet(const Sheet& sheet);

  // Writes the workbook and moves it into place; throws XlsxError when it cannot.
  void close();

 private:
  void requireOpen(size_t sheet) const;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  Existing existing_;
  ::lxw_workbook* book_ = nullptr;
  std::vector<::lxw_worksheet*> sheets_;
};

}  // namespace xlsx
