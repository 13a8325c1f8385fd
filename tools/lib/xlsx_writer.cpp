/*
 * Builds a workbook through libxlsxwriter and puts it in place on close. Sheets are addressed by
 * the position addSheet returned, and the setters check sheet, row and column before calling the
 * library. The writer counts as open while book_ is set; close clears it, and adding sheets or
 * setting values afterwards throws. Cells from the reader pass through copySheet and setCell to
 * the typed setters.
 */
#include "tools/lib/xlsx_writer.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include <xlsxwriter.h>

#include <fmt/core.h>

namespace xlsx {

namespace {
// The same folder means the same file system, which both rename and a hard link require. Process
// id and counter keep names apart between processes and between writers in one process, as in
// ".KFC.xlsx.4711-0.tmp".
std::filesystem::path tempBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  auto name = fmt::format(".{}.{}-{}.tmp", target.filename().string(), ::getpid(), counter++);
  return target.parent_path() / name;
}
}  // namespace

WorkbookWriter::WorkbookWriter(std::filesystem::path target, Existing existing)
    : target_(std::move(target)), temp_(tempBeside(target_)), existing_(existing) {
  std::error_code ec;
  // This only saves work early; the target may still appear later, so close tests again through
  // the link.
  if (existing_ == Existing::Refuse && std::filesystem::exists(target_, ec))
    throw XlsxError(target_.string() + ": already exists; it is not overwritten");
  lxw_workbook_options options{};
  // With constant_memory on, the library needs rows in order; off, cells may be set in any order.
  options.constant_memory = LXW_FALSE;
  book_ = workbook_new_opt(temp_.string().c_str(), &options);
  if (!book_) throw XlsxError(target_.string() + ": cannot start a workbook");
  // Fixed document properties keep regenerated workbooks free of the wall-clock time.
  lxw_doc_properties props{};
  props.created = 1704067200;  // 2024-01-01; 0 would mean "now"
  workbook_set_properties(book_, &props);
}

WorkbookWriter::~WorkbookWriter() {
  if (book_) {
    // Closing is how the library frees the workbook, but it also writes the temporary file, which
    // is therefore removed afterwards.
    workbook_close(book_);
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
  }
}

// The closed test matters even for a valid index: sheets_ keeps its pointers after close, when the
// library has already freed the sheets.
void WorkbookWriter::requireOpen(size_t sheet) const {
  if (!book_) throw XlsxError(target_.string() + ": the workbook is already closed");
  if (sheet >= sheets_.size()) throw XlsxError(fmt::format("{}: has no sheet {}", target_.string(), sheet));
}

size_t WorkbookWriter::addSheet(std::string_view name) {
  if (!book_) throw XlsxError(target_.string() + ": the workbook is already closed");
  std::string n(name);
  // Asked separately because workbook_add_worksheet returns only null on failure, without a
  // reason.
  lxw_error err = workbook_validate_sheet_name(book_, n.c_str());
  if (err != LXW_NO_ERROR) throw XlsxError(fmt::format("{}: sheet name \"{}\": {}", target_.string(), n, lxw_strerror(err)));
  lxw_worksheet* ws = workbook_add_worksheet(book_, n.c_str());
  if (!ws) throw XlsxError(fmt::format("{}: sheet \"{}\" cannot be added", target_.string(), n));
  sheets_.push_back(ws);
  return sheets_.size() - 1;
}

namespace {
void check(lxw_error err, const std::filesystem::path& target, size_t row, size_t column) {
  if (err != LXW_NO_ERROR)
    throw XlsxError(fmt::format("{}: cell {}{}: {}", target.string(), columnName(column), row + 1, lxw_strerror(err)));
}
// Must run before the casts to the library's narrower types: column 65538 would wrap to 2 in 16
// bits and land on the wrong cell.
void checkPlace(const std::filesystem::path& target, size_t row, size_t column) {
  if (row >= kMaxRows || column >= kMaxColumns)
    throw XlsxError(fmt::format("{}: row {}, column {} is outside a sheet", target.string(), row + 1, column + 1));
}
}  // namespace

void WorkbookWriter::setText(size_t sheet, size_t row, size_t column, std::string_view text) {
  requireOpen(sheet);
  checkPlace(target_, row, column);
  std::string s(text);
  check(worksheet_write_string(sheets_[sheet], static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), s.c_str(), nullptr),
        target_, row, column);
}

void WorkbookWriter::setNumber(size_t sheet, size_t row, size_t column, double value) {
  requireOpen(sheet);
  checkPlace(target_, row, column);
  check(worksheet_write_number(sheets_[sheet], static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, nullptr),
        target_, row, column);
}

void WorkbookWriter::setBoolean(size_t sheet, size_t row, size_t column, bool value) {
  requireOpen(sheet);
  checkPlace(target_, row, column);
  check(worksheet_write_boolean(sheets_[sheet], static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value ? 1 : 0, nullptr),
        target_, row, column);
}

void WorkbookWriter::setCell(size_t sheet, size_t row, size_t column, const Cell& cell) {
  switch (cell.kind) {
    case CellKind::Empty: return;
    case CellKind::Number: {
      char* end = nullptr;
      double v = std::strtod(cell.text.c_str(), &end);
      // The whole text must parse: "12.7" is written as a number, while "12abc" stays text, so
      // nothing is cut off.
      if (end && *end == '\0' && !cell.text.empty()) return setNumber(sheet, row, column, v);
      return setText(sheet, row, column, cell.text);
    }
    case CellKind::Boolean: return setBoolean(sheet, row, column, cell.text == "TRUE");
    case CellKind::Text:
    case CellKind::Error: return setText(sheet, row, column, cell.text);
  }
}

size_t WorkbookWriter::copySheet(const Sheet& sheet) {
  size_t s = addSheet(sheet.name());
  // Empty rows write nothing, but r still counts them, so later rows keep their positions.
  for (size_t r = 0; r < sheet.rowCount(); ++r)
    for (const auto& e : sheet.cellsOf(r)) setCell(s, r, e.column, e.cell);
  return s;
}

void WorkbookWriter::close() {
  if (!book_) throw XlsxError(target_.string() + ": the workbook is already closed");
  lxw_error err = workbook_close(book_);
  // The library frees the workbook even when closing fails, so the pointer is cleared before any
  // throw; otherwise the destructor would close it twice.
  book_ = nullptr;
  std::error_code ec;
  if (err != LXW_NO_ERROR) {
    std::filesystem::remove(temp_, ec);
    throw XlsxError(fmt::format("{}: cannot be written: {}", target_.string(), lxw_strerror(err)));
  }
  if (existing_ == Existing::Replace) {
    std::filesystem::rename(temp_, target_, ec);
  } else {
    // A hard link fails when the target appeared meanwhile, so nothing is ever overwritten.
    std::filesystem::create_hard_link(temp_, target_, ec);
    // The target keeps the data once linked, so the temporary name can go in either case. A
    // separate code preserves the link's result in ec.
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
  if (ec) {
    // Needed after a failed rename; the link branch has already removed its file.
    std::filesystem::remove(temp_, ec);
    throw XlsxError(fmt::format("{}: cannot be put in place: {}", target_.string(),
                                existing_ == Existing::Refuse && std::filesystem::exists(target_) ? "it already exists"
                                                                                                   : "the folder cannot be written"));
  }
}

}  // namespace xlsx
