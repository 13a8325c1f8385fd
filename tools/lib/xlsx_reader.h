#pragma once
// Reads .xlsx workbooks: a zip archive of XML parts. Cells are placed by their reference ("C7"),
// and their text is what the sheet stores: shared strings, inline strings, the cached value of a
// formula, or the number as written. Nothing is evaluated.
//
//   xlsx::Workbook book = xlsx::Workbook::open("assets/AllExcel/Excel/KFC.xlsx");
//   xlsx::Sheet sheet = book.sheet(0);
//   std::string gold = sheet.text(2, 3);  // row 3, column D of the sheet
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace xlsx {

// A workbook that cannot be read; the message names the file and the part inside it.
class XlsxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class CellKind { Empty, Number, Text, Boolean, Error };

struct Cell {
  CellKind kind = CellKind::Empty;
  std::string text;  // numbers as stored ("12.7"), booleans "TRUE"/"FALSE", errors "#DIV/0!"
};

class Sheet {
 public:
  const std::string& name() const { return name_; }
  // Rows up to the last one holding a non-empty cell, counted from the sheet's first row.
  size_t rowCount() const { return rows_.size(); }
  // The widest row, up to its last non-empty cell.
  size_t columnCount() const;
  // An absent cell reads as empty.
  const Cell& cell(size_t row, size_t column) const;
  const std::string& text(size_t row, size_t column) const { return cell(row, column).text; }
  // One past the row's last non-empty cell.
  size_t cellsInRow(size_t row) const;
  bool rowIsEmpty(size_t row) const;

  // A row holds only its non-empty cells, in column order: a lone cell far to the right costs
  // one cell, not a row padded out to it.
  struct Entry {
    size_t column;
    Cell cell;
  };
  const std::vector<Entry>& cellsOf(size_t row) const;

  // For building sheets in memory (tests, the editing tool).
  Sheet() = default;
  explicit Sheet(std::string name) : name_(std::move(name)) {}
  void set(size_t row, size_t column, Cell cell);

 private:
  std::string name_;
  std::vector<std::vector<Entry>> rows_;
};

class Workbook {
 public:
  // Reads the archive's parts; a missing file, a damaged archive or malformed XML throws.
  static Workbook open(const std::filesystem::path& file);

  const std::filesystem::path& file() const { return file_; }
  const std::vector<std::string>& sheetNames() const { return sheetNames_; }
  size_t sheetCount() const { return sheetNames_.size(); }
  // Parses one sheet; an index past the last sheet throws.
  Sheet sheet(size_t index) const;

 private:
  std::filesystem::path file_;
  std::vector<std::string> sheetNames_;
  std::vector<std::string> sheetParts_;  // part names, same order
  std::vector<std::string> sheetXml_;
  std::vector<std::string> sharedStrings_;
};

// 0 -> "A", 25 -> "Z", 26 -> "AA".
std::string columnName(size_t column);
// "C7" -> row 6, column 2 (both from 0). False for anything that is not a cell reference.
bool parseCellRef(std::string_view ref, size_t& row, size_t& column);

// Limits of the format, which the reader also uses to refuse absurd references.
inline constexpr size_t kMaxRows = 1048576;
inline constexpr size_t kMaxColumns = 16384;

}  // namespace xlsx
