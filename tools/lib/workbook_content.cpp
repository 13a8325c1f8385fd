/*
 * Hands the non-empty cells of an in-memory workbook to the .xlsx writer, which creates the file.
 */
#include "tools/lib/workbook_content.h"

#include <charconv>
#include <cstdlib>

namespace tools {

CellValue::CellValue(float v) {
  char buf[64];
  // to_chars picks the fewest digits that read back as the same float and adds no terminator,
  // which strtod needs.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = '\0';
  value = std::strtod(buf, nullptr);
}

void writeWorkbook(const WorkbookContent& book, const std::filesystem::path& folder,
                   xlsx::WorkbookWriter::Existing existing) {
  xlsx::WorkbookWriter out(folder / (book.name + ".xlsx"), existing);
  for (const auto& sheet : book.sheets) {
    size_t s = out.addSheet(sheet.name);
    for (size_t r = 0; r < sheet.rows.size(); ++r)
      for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
        const auto& v = sheet.rows[r][c].value;
        if (auto* d = std::get_if<double>(&v)) out.setNumber(s, r, c, *d);
        else if (auto* t = std::get_if<std::string>(&v)) out.setText(s, r, c, *t);
      }
  }
  // If a call above throws, close is skipped and the writer's destructor discards the file.
  out.close();
}

}  // namespace tools
