/*
 * Changes one cell by reading a source workbook and writing its sheets, one by one, to the
 * workbook named for the output, or creates a new workbook of numbered sheets. Both operations
 * return NothingToDo when the workbook name is empty, and check names before building paths from
 * them. Rejected input throws XlsxError.
 */
#include "tools/lib/excel_edit.h"

#include <fmt/core.h>

#include "tools/lib/xlsx_writer.h"

namespace tools {

namespace {
// An empty name passes here, so callers test for that first.
void requirePlainName(const std::string& name) {
  if (name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    throw xlsx::XlsxError(fmt::format("\"{}\" must be a plain workbook name", name));
}
}  // namespace

EditOutcome changeExcel(const ChangeExcel& edit, const std::filesystem::path& excelsFolder, const std::string& outputName) {
  if (edit.ChangeExcelName.empty()) return EditOutcome::NothingToDo;
  requirePlainName(edit.ChangeExcelName);
  if (outputName.empty()) throw xlsx::XlsxError("the edited workbook needs a name of its own; the original is not overwritten");
  requirePlainName(outputName);
  if (edit.SS.empty()) throw xlsx::XlsxError("目标内容不可为空");
  if (edit.H < 1 || edit.l < 1) throw xlsx::XlsxError(fmt::format("row {} and column {} are counted from 1", edit.H, edit.l));

  xlsx::Workbook source = xlsx::Workbook::open(excelsFolder / (edit.ChangeExcelName + ".xlsx"));
  if (edit.ChangeExcelDownNumber < 0 || static_cast<size_t>(edit.ChangeExcelDownNumber) >= source.sheetCount())
    throw xlsx::XlsxError(fmt::format("{}.xlsx: has no sheet {} (it has {}, counted from 0)", edit.ChangeExcelName,
                                      edit.ChangeExcelDownNumber, source.sheetCount()));
  // The writer is created only after every check has passed, so a rejected edit never reaches it.
  xlsx::WorkbookWriter out(excelsFolder / (outputName + ".xlsx"));
  for (size_t s = 0; s < source.sheetCount(); ++s) {
    xlsx::Sheet sheet = source.sheet(s);
    // Sheets count from 0, but H and l count from 1: H = 3, l = 2 sets cell (2, 1). The change
    // must precede copySheet to be included.
    if (static_cast<int>(s) == edit.ChangeExcelDownNumber)
      sheet.set(static_cast<size_t>(edit.H - 1), static_cast<size_t>(edit.l - 1), {xlsx::CellKind::Text, edit.SS});
    out.copySheet(sheet);
  }
  out.close();
  return EditOutcome::Done;
}

EditOutcome newExcel(const NewExcel& make, const std::filesystem::path& excelsFolder) {
  if (make.ChangeExcelName2.empty()) return EditOutcome::NothingToDo;
  requirePlainName(make.ChangeExcelName2);
  xlsx::WorkbookWriter out(excelsFolder / (make.ChangeExcelName2 + ".xlsx"));
  // Added outside the loop, so a count of zero or less still gives one sheet; 3 with "A" gives A0,
  // A1, A2.
  out.addSheet(make.NewExcelBiaoName + "0");
  for (int i = 1; i < make.NewExcelDownNumber; ++i) out.addSheet(make.NewExcelBiaoName + std::to_string(i));
  out.close();
  return EditOutcome::Done;
}

}  // namespace tools
