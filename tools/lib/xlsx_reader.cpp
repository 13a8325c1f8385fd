/*
 * Opens an .xlsx archive with libzip and turns its XML parts into sheets of sparse rows.
 * Workbook::open follows the relationships from the package root to the workbook part, then loads
 * the shared strings and the raw XML of the listed sheets, so the archive is needed only during
 * that call. Workbook::sheet parses one sheet's XML on request and returns a new Sheet that owns
 * its cells; calling it again repeats the parse. Rows are kept sorted by column, and the lookups
 * depend on that order.
 */
#include "tools/lib/xlsx_reader.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include <fmt/core.h>

namespace xlsx {

namespace {

// A part bigger than this is refused rather than inflated into memory.
constexpr zip_uint64_t kMaxPartBytes = 64ull * 1024 * 1024;

struct ZipCloser {
  // zip_discard closes the archive without writing anything back, which fits one opened read-only.
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

class Archive {
 public:
  explicit Archive(const std::filesystem::path& file) : file_(file.string()) {
    std::error_code ec;
    // Checked first so that a wrong path gets its own message rather than libzip's; an error
    // during the check itself also reads as missing.
    if (!std::filesystem::exists(file, ec)) throw XlsxError(file_ + ": no such workbook");
    int err = 0;
    zip_t* z = zip_open(file_.c_str(), ZIP_RDONLY, &err);
    if (!z) {
      // zip_open reports only a code, so an error object is built to get its text, which must be
      // copied before zip_error_fini releases it.
      zip_error_t ze;
      zip_error_init_with_code(&ze, err);
      std::string why = zip_error_strerror(&ze);
      zip_error_fini(&ze);
      throw XlsxError(file_ + ": not a readable workbook (" + why + ")");
    }
    zip_.reset(z);
  }

  // Case is ignored here and in read alike, so a part found by one is found by the other.
  bool has(const std::string& part) const { return zip_name_locate(zip_.get(), part.c_str(), ZIP_FL_NOCASE) >= 0; }

  std::string read(const std::string& part) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_.get(), part.c_str(), ZIP_FL_NOCASE, &st) != 0) throw XlsxError(file_ + ": part " + part + " is missing");
    // The recorded size rejects a big part before any inflating, but it may be absent, so the loop
    // below counts the bytes as well.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPartBytes)
      throw XlsxError(fmt::format("{}: part {} is too large ({} bytes)", file_, part, st.size));
    zip_file_t* f = zip_fopen(zip_.get(), part.c_str(), ZIP_FL_NOCASE);
    if (!f) throw XlsxError(file_ + ": part " + part + " cannot be opened (" + zip_strerror(zip_.get()) + ")");
    std::string out;
    char buf[65536];
    for (;;) {
      zip_int64_t n = zip_fread(f, buf, sizeof buf);
      if (n < 0) {
        // The message belongs to the open file, so it is copied before zip_fclose.
        std::string why = zip_file_strerror(f);
        zip_fclose(f);
        throw XlsxError(file_ + ": part " + part + " is damaged (" + why + ")");
      }
      if (n == 0) break;
      out.append(buf, static_cast<size_t>(n));
      // Tested after each chunk, so out passes the limit by one buffer at most.
      if (out.size() > kMaxPartBytes) {
        zip_fclose(f);
        throw XlsxError(fmt::format("{}: part {} is too large", file_, part));
      }
    }
    zip_fclose(f);
    return out;
  }

 private:
  std::string file_;
  ZipHandle zip_;
};

// Drops a namespace prefix, so "x:row" and "row" compare equal whatever prefix a workbook uses.
// The view points into the given name and must not outlive it.
std::string_view localName(const char* name) {
  std::string_view n(name);
  auto colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Returns a null node when nothing matches. pugixml lets a null node be searched like an empty
// one, so calls can be nested without checks in between.
pugi::xml_node child(pugi::xml_node parent, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && localName(c.name()) == local) return c;
  return {};
}

template <class Fn>
void eachChild(pugi::xml_node parent, std::string_view local, Fn&& fn) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && localName(c.name()) == local) fn(c);
}

// The first match wins, with or without a prefix. A null attribute tests false and its value() is
// "", so callers may read it directly.
pugi::xml_attribute attr(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (localName(a.name()) == local) return a;
  return {};
}

// Text of an element, all of its text children joined.
std::string textOf(pugi::xml_node node) {
  std::string out;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

// The caller passes four hex digits, at most 0xFFFF, so three bytes are enough. For 0xE9 the
// second branch gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Strings in the format escape characters XML cannot hold as _xHHHH_.
std::string unescape(const std::string& s) {
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  for (size_t i = 0; i < s.size();) {
    // An escape is seven characters long, and the length test keeps s[i + 6] in range. In
    // "a_x000D_b" the match at i = 1 yields code 13 and moves i to 8, the "b".
    if (i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && s[i + 6] == '_') {
      uint32_t cp = 0;
      bool hex = true;
      for (size_t k = i + 2; k < i + 6; ++k) {
        char ch = s[k];
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0) hex = false;
        cp = cp * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
      }
      if (hex) {
        appendUtf8(out, cp);
        i += 7;
        continue;
      }
    }
    // Also reached when the four characters are not all hex digits: the underscore is then plain
    // text and the scan goes on right after it.
    out += s[i++];
  }
  return out;
}

// A rich or plain string item: <t> directly, or runs of <r><t>; phonetic runs are not text.
std::string stringItem(pugi::xml_node item) {
  std::string out;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    auto n = localName(c.name());
    if (n == "t") out += textOf(c);
    else if (n == "r") eachChild(c, "t", [&](pugi::xml_node t) { out += textOf(t); });
  }
  return unescape(out);
}

// parse_ws_pcdata keeps text made only of whitespace, which pugixml drops by default; without it a
// cell holding a single space would read as empty. load_buffer copies its input, so xml may be a
// temporary.
pugi::xml_document parse(const std::string& xml, const std::string& file, const std::string& part) {
  pugi::xml_document doc;
  auto res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!res) throw XlsxError(fmt::format("{}: part {}: malformed XML at byte {} ({})", file, part, res.offset, res.description()));
  return doc;
}

// The slash stays on, so a target can be appended directly: "xl/workbook.xml" gives "xl/", and a
// part at the root gives "".
std::string dirOf(const std::string& part) {
  auto slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// A relationship target, relative to the source part's folder unless it starts with '/'.
std::string resolve(const std::string& baseDir, const std::string& target) {
  // With base "xl/worksheets/" and target "../sharedStrings.xml", the ".." removes "worksheets"
  // and the result is "xl/sharedStrings.xml". A ".." with no folder left to remove is ignored.
  std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : baseDir + target;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string seg = joined.substr(start, end - start);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    start = end + 1;
  }
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  return out;
}

struct Relationship {
  std::string type, target;
};

std::map<std::string, Relationship> readRels(const Archive& zip, const std::string& file, const std::string& part) {
  std::map<std::string, Relationship> rels;
  // A part without relationships may have no .rels part, so its absence gives an empty map, not an
  // error.
  if (!zip.has(part)) return rels;
  auto doc = parse(zip.read(part), file, part);
  eachChild(child(doc, "Relationships"), "Relationship", [&](pugi::xml_node r) {
    rels[attr(r, "Id").value()] = {attr(r, "Type").value(), attr(r, "Target").value()};
  });
  return rels;
}

// Relationship types are long URIs whose beginning differs between variants of the format, so
// callers compare only the end.
bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Lets cell() return a reference even where the sheet holds nothing.
const Cell kEmptyCell{};

}  // namespace

std::string columnName(size_t column) {
  std::string out;
  // Letters run from 1 to 26 with no zero, hence the n - 1 in both steps. Column 27 starts as n =
  // 28: the remainder 1 gives "B", n becomes 1 and gives "A", so the name is "AB".
  size_t n = column + 1;
  while (n > 0) {
    size_t rem = (n - 1) % 26;
    out.insert(out.begin(), static_cast<char>('A' + rem));
    n = (n - 1) / 26;
  }
  return out;
}

// Accepts lower-case letters and '$' marks, so "$c$7" equals "C7". row and column are written only
// on success.
bool parseCellRef(std::string_view ref, size_t& row, size_t& column) {
  size_t i = 0, col = 0, r = 0;
  while (i < ref.size() && ref[i] == '$') ++i;
  size_t letters = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    char ch = static_cast<char>(ref[i] & ~0x20);
    // Each letter is a digit from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28, which is column 27
    // from 0. The caps on letters and digits keep both sums far from overflowing.
    col = col * 26 + static_cast<size_t>(ch - 'A' + 1);
    if (++letters > 3) return false;
    ++i;
  }
  if (i < ref.size() && ref[i] == '$') ++i;
  size_t digits = 0;
  while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9') {
    r = r * 10 + static_cast<size_t>(ref[i] - '0');
    if (++digits > 7) return false;
    ++i;
  }
  // The whole text must be used up, so "C7x" fails, and row 0 is refused before r - 1 could wrap
  // around.
  if (i != ref.size() || letters == 0 || digits == 0 || r == 0 || col > kMaxColumns || r > kMaxRows) return false;
  row = r - 1;
  column = col - 1;
  return true;
}

// Rows are sorted, so the last entry of each is its rightmost cell; no row needs a full scan.
size_t Sheet::columnCount() const {
  size_t n = 0;
  for (const auto& r : rows_)
    if (!r.empty()) n = std::max(n, r.back().column + 1);
  return n;
}

size_t Sheet::cellsInRow(size_t row) const {
  return row < rows_.size() && !rows_[row].empty() ? rows_[row].back().column + 1 : 0;
}

namespace {
// Gives cellsOf something to refer to for rows past the end.
const std::vector<Sheet::Entry> kNoCells;

// Finds the first entry at or right of the column, so callers must still compare the column. The
// same position is where a new entry belongs. Being a template, it serves const and mutable rows.
template <class Row>
auto findColumn(Row& r, size_t column) {
  return std::lower_bound(r.begin(), r.end(), column, [](const Sheet::Entry& e, size_t c) { return e.column < c; });
}
}  // namespace

const std::vector<Sheet::Entry>& Sheet::cellsOf(size_t row) const { return row < rows_.size() ? rows_[row] : kNoCells; }

// The result may refer to storage inside the sheet, so a later set can invalidate it.
const Cell& Sheet::cell(size_t row, size_t column) const {
  if (row >= rows_.size()) return kEmptyCell;
  const auto& r = rows_[row];
  auto it = findColumn(r, column);
  return it != r.end() && it->column == column ? it->cell : kEmptyCell;
}

bool Sheet::rowIsEmpty(size_t row) const { return row >= rows_.size() || rows_[row].empty(); }

void Sheet::set(size_t row, size_t column, Cell cell) {
  // A cell without text counts as empty whatever its kind, so stored entries always have text.
  if (cell.kind == CellKind::Empty || cell.text.empty()) {
    // Clearing a cell may shorten the sheet, keeping rowCount at the last row with content.
    if (row < rows_.size()) {
      auto& r = rows_[row];
      auto it = findColumn(r, column);
      if (it != r.end() && it->column == column) r.erase(it);
      while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
    }
    return;
  }
  // Rows skipped on the way are created empty; the last row is never empty, because content goes
  // into it next.
  if (rows_.size() <= row) rows_.resize(row + 1);
  auto& r = rows_[row];
  auto it = findColumn(r, column);
  if (it != r.end() && it->column == column)
    it->cell = std::move(cell);
  else
    r.insert(it, Entry{column, std::move(cell)});
}

Workbook Workbook::open(const std::filesystem::path& path) {
  Workbook wb;
  wb.file_ = path;
  const std::string file = path.filename().string();
  Archive zip(path);

  // This usual location stands when the root relationships are absent or name no workbook part.
  std::string workbookPart = "xl/workbook.xml";
  for (const auto& [id, rel] : readRels(zip, file, "_rels/.rels"))
    if (endsWith(rel.type, "/officeDocument")) workbookPart = resolve("", rel.target);
  if (!zip.has(workbookPart)) throw XlsxError(file + ": not a workbook (no " + workbookPart + ")");

  const std::string baseDir = dirOf(workbookPart);
  // Relationships sit in a _rels folder beside their source: "xl/workbook.xml" has
  // "xl/_rels/workbook.xml.rels".
  auto rels = readRels(zip, file, baseDir + "_rels/" + workbookPart.substr(baseDir.size()) + ".rels");

  for (const auto& [id, rel] : rels) {
    if (!endsWith(rel.type, "/sharedStrings")) continue;
    std::string part = resolve(baseDir, rel.target);
    auto doc = parse(zip.read(part), file, part);
    // Cells refer to these strings by position, so an item without text must still be added to
    // keep later indexes right.
    eachChild(child(doc, "sst"), "si", [&](pugi::xml_node si) { wb.sharedStrings_.push_back(stringItem(si)); });
  }

  auto doc = parse(zip.read(workbookPart), file, workbookPart);
  eachChild(child(child(doc, "workbook"), "sheets"), "sheet", [&](pugi::xml_node s) {
    std::string name = attr(s, "name").value();
    std::string rid;
    // The relationship id is the prefixed one, such as r:id. attr would also accept a plain id, so
    // the attributes are searched here by hand.
    for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) {
      std::string_view n(a.name());
      if (n != "id" && localName(a.name()) == "id") rid = a.value();
    }
    auto it = rels.find(rid);
    if (it == rels.end()) throw XlsxError(fmt::format("{}: sheet \"{}\" has no part ({})", file, name, rid));
    std::string part = resolve(baseDir, it->second.target);
    // The three vectors grow together, so one index selects a sheet's name, part and XML.
    wb.sheetNames_.push_back(name);
    wb.sheetParts_.push_back(part);
    wb.sheetXml_.push_back(zip.read(part));
  });
  return wb;
}

Sheet Workbook::sheet(size_t index) const {
  const std::string file = file_.filename().string();
  if (index >= sheetNames_.size())
    throw XlsxError(fmt::format("{}: has no sheet {} (it has {} sheet{}, counted from 0)", file, index, sheetNames_.size(),
                                sheetNames_.size() == 1 ? "" : "s"));
  const std::string& part = sheetParts_[index];
  Sheet sheet(sheetNames_[index]);
  auto doc = parse(sheetXml_[index], file, part);
  size_t row = 0;
  bool firstRow = true;
  eachChild(child(child(doc, "worksheet"), "sheetData"), "row", [&](pugi::xml_node r) {
    if (auto a = attr(r, "r")) {
      long n = a.as_llong(0);
      if (n < 1 || static_cast<size_t>(n) > kMaxRows) throw XlsxError(fmt::format("{}: {}: bad row number \"{}\"", file, part, a.value()));
      row = static_cast<size_t>(n - 1);
    } else if (!firstRow) {
      // A row without a number follows the previous one: after r="5", index 4, it gets index 5.
      // The first row defaults to index 0.
      ++row;
    }
    firstRow = false;
    size_t col = 0;
    bool firstCell = true;
    eachChild(r, "c", [&](pugi::xml_node c) {
      if (auto ref = attr(c, "r")) {
        size_t cr = 0;
        // On success this sets col itself, from which later cells without a reference count on.
        if (!parseCellRef(ref.value(), cr, col))
          throw XlsxError(fmt::format("{}: {}: bad cell reference \"{}\"", file, part, ref.value()));
        // The row is stated twice, by the row element and by the cell, and a disagreement is
        // refused rather than guessed at.
        if (cr != row)
          throw XlsxError(fmt::format("{}: {}: cell {} sits in row {}", file, part, ref.value(), row + 1));
      } else if (!firstCell) {
        ++col;
      }
      firstCell = false;
      // A given reference is already within limits; this catches columns reached by counting.
      if (col >= kMaxColumns) throw XlsxError(fmt::format("{}: {}: row {} has too many cells", file, part, row + 1));
      std::string type = attr(c, "t").value();
      std::string v = textOf(child(c, "v"));
      Cell cell;
      if (type == "s") {
        char* end = nullptr;
        long i = std::strtol(v.c_str(), &end, 10);
        // *end is non-zero when something follows the number, so "3x" is refused along with
        // negative and too large indexes.
        if (v.empty() || *end || i < 0 || static_cast<size_t>(i) >= sharedStrings_.size())
          throw XlsxError(fmt::format("{}: {}: cell {}{} names shared string \"{}\", which does not exist", file, part,
                                      columnName(col), row + 1, v));
        cell = {CellKind::Text, sharedStrings_[static_cast<size_t>(i)]};
      } else if (type == "inlineStr") {
        cell = {CellKind::Text, stringItem(child(c, "is"))};
      } else if (type == "str" || type == "d") {
        cell = {CellKind::Text, unescape(v)};
      } else if (type == "b") {
        // A missing value stays empty and is dropped below instead of turning into FALSE.
        cell = {CellKind::Boolean, v.empty() ? "" : (v == "1" ? "TRUE" : "FALSE")};
      } else if (type == "e") {
        cell = {CellKind::Error, v};
      } else {
        // Numbers also arrive here when the type is absent; the text is kept as written, not
        // converted.
        cell = {CellKind::Number, v};
      }
      // A cell that carries only formatting has no text and is skipped, so it does not lengthen
      // the row or the sheet. A repeated reference replaces the earlier cell.
      if (!cell.text.empty()) sheet.set(row, col, std::move(cell));
    });
  });
  return sheet;
}

}  // namespace xlsx
