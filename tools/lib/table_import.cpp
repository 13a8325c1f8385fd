/*
 * Reads one workbook sheet into typed rows, turns them into JSON and puts that in place of an
 * asset file. importToAsset first runs importForAsset, which parses the old asset if there is one
 * and calls importTable; that opens the workbook and goes through importSheet to dispatch, where
 * the kind picks a row type and a column list for readSheet. There the field's type selects a
 * convert overload for each cell, and carryOver then copies the editor's fields from the old
 * asset. A bad cell throws ImportError before writeAsset touches the disk. No state is kept
 * between calls.
 */
#include "tools/lib/table_import.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "core/config/config_load.h"
#include "core/config/tables.h"
#include "engine/log.h"

namespace tools {

namespace {

// Indexed by the number of the kind, so the order must follow tmpAllExcelLine: entry 9 is 特产店特产物品.
// A new kind needs its name at the same position, and a missing one would compile and leave an
// empty name.
constexpr std::string_view kKindNames[kTableKinds] = {
    "安检",     "ATM",      "售票",   "咖啡",       "咖啡店员",   "小卖店",   "小卖店店员", "特产店",
    "特产店店员", "特产店特产物品", "肯德基升级", "肯德基店员", "茶水吧",     "茶水吧店员", "关卡进度",   "关卡掉落表",
    "关卡养成",  "角色升级",   "物品表", "签到表",     "广告表",     "任务表",   "新手引导",   "变现触发"};

// --- cells ------------------------------------------------------------------------------------

struct Place {
  // Says where a cell is, for error messages. It holds views and a reference, so it must not
  // outlive the sheet and the workbook name it was made from.
  std::string_view workbook;
  int sheetIndex;
  const xlsx::Sheet& sheet;
  size_t row = 0, column = 0;
  std::string_view field;
};

// The message counts rows and columns from 1 as a spreadsheet shows them, while the exception
// keeps them from 0: row 4, column 2 reads as "row 5, column 3". Being noreturn, it lets callers
// carry on after a check without an else.
[[noreturn]] void cellError(const Place& p, const std::string& problem) {
  std::string cellRef = xlsx::columnName(p.column) + std::to_string(p.row + 1);
  throw ImportError(fmt::format("{}.xlsx, sheet {} \"{}\", cell {} (row {}, column {}), field {}: {}", p.workbook,
                                p.sheetIndex, p.sheet.name(), cellRef, p.row + 1, p.column + 1, p.field, problem),
                    std::string(p.workbook), p.sheetIndex, static_cast<long>(p.row), static_cast<long>(p.column));
}

// Strips spaces and tabs and nothing else; a line break inside a number cell stays and makes
// isDecimal refuse it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A plain decimal number: optional sign, digits with an optional point, optional exponent.
bool isDecimal(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, while "." and "-" fail
  // here.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
    // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
    if (exp == 0) return false;
  }
  // Anything left over fails the whole text, as in "12abc" or "1 000".
  return i == s.size();
}

// isDecimal has to come before from_chars, which would read "12abc" as 12 and accept "inf" and
// "nan". The prefix what names the list entry, and is empty for a cell holding a single number.
double parseNumber(const Place& p, std::string_view text, std::string_view what) {
  std::string_view s = trim(text);
  if (s.empty()) cellError(p, fmt::format("{}empty where a number is needed", what));
  if (!isDecimal(s)) cellError(p, fmt::format("{}\"{}\" is not a number", what, std::string(text)));
  // from_chars does not accept a leading plus sign, though isDecimal does.
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // Catches well-formed numbers a double cannot hold, such as 1e999.
  if (res.ec != std::errc{} || !std::isfinite(v)) cellError(p, fmt::format("{}\"{}\" is out of range", what, std::string(text)));
  return v;
}

int32_t toInt(const Place& p, double v, std::string_view text, std::string_view what) {
  double t = std::trunc(v);  // toward zero: 12.7 -> 12, -3.9 -> -3
  // Tested before the cast, because converting a double outside the target range is undefined
  // behaviour. The truncated value is what counts: 2147483647.9 passes as 2147483647, and
  // 2147483648 is refused.
  if (t < std::numeric_limits<int32_t>::min() || t > std::numeric_limits<int32_t>::max())
    cellError(p, fmt::format("{}\"{}\" is beyond the range of a whole number", what, std::string(text)));
  return static_cast<int32_t>(t);
}

float toFloat(const Place& p, double v, std::string_view text, std::string_view what) {
  // Without this test 1e39 would not fit the float the row stores; within the range the cast
  // merely loses precision.
  if (std::fabs(v) > std::numeric_limits<float>::max())
    cellError(p, fmt::format("{}\"{}\" is beyond the range of a float", what, std::string(text)));
  return static_cast<float>(v);
}

// Called for number and list columns, so that the message shows the error value instead of calling
// it a bad number. Text columns do not call it and take the cell's text whatever its kind.
void refuseErrorCell(const Place& p, const xlsx::Cell& c) {
  if (c.kind == xlsx::CellKind::Error) cellError(p, fmt::format("the cell holds the error {}", c.text));
}

// Walks the text one sequence at a time: the lead byte gives the length, and the bytes after it
// must start with the bits 10. Refusing broken text here lets the message name the cell; the JSON
// library's dump would throw later without knowing it.
bool validUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte decide: 0xE5 shifted right by 4 is 0xE, so three bytes belong
    // together. A continuation byte in lead position matches no pattern and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += n;
  }
  return true;
}

// These overloads are the cell rules by field type, and readSheet selects one through the type of
// the member. A row field of another type needs its own overload before it can be given to a
// column.
void convert(const Place& p, const xlsx::Cell& c, int32_t& out) {
  refuseErrorCell(p, c);
  out = toInt(p, parseNumber(p, c.text, ""), c.text, "");
}
void convert(const Place& p, const xlsx::Cell& c, float& out) {
  refuseErrorCell(p, c);
  out = toFloat(p, parseNumber(p, c.text, ""), c.text, "");
}
void convert(const Place& p, const xlsx::Cell& c, std::string& out) {
  if (!validUtf8(c.text)) cellError(p, "the text is not valid UTF-8");
  out = c.text;
}

// Splits at commas and sends each piece through the same number rules as a single cell: "1, 2.7,3"
// gives 1, 2, 3 in a whole-number list. An empty cell is an error, not an empty list, since its
// one piece is empty.
template <class T>
void convertList(const Place& p, const xlsx::Cell& c, std::vector<T>& out) {
  refuseErrorCell(p, c);
  out.clear();
  std::string_view s = c.text;
  size_t piece = 0;
  for (;;) {
    size_t comma = s.find(',');
    // Without another comma the position is npos, and substr then takes the rest of the text as
    // the last piece.
    std::string_view part = s.substr(0, comma);
    std::string what = fmt::format("list entry {}: ", piece + 1);
    // Tested ahead of parseNumber to give a message that shows the whole cell. For "1,2," the
    // third pass finds nothing left and reports list entry 3.
    if (trim(part).empty())
      cellError(p, fmt::format("{}empty (in \"{}\"; a stray or trailing comma?)", what, c.text));
    double v = parseNumber(p, part, what);
    if constexpr (std::is_same_v<T, int32_t>) out.push_back(toInt(p, v, part, what));
    else out.push_back(toFloat(p, v, part, what));
    ++piece;
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
}
void convert(const Place& p, const xlsx::Cell& c, std::vector<int32_t>& out) { convertList(p, c, out); }
void convert(const Place& p, const xlsx::Cell& c, std::vector<float>& out) { convertList(p, c, out); }

// --- columns ----------------------------------------------------------------------------------

template <class Row, class T>
struct Col {
  // Ties a sheet column, counted from 0, to the field it fills. The type T of that field decides
  // how the cell is converted.
  size_t column;
  T Row::*member;
  bool (*when)(const Row&) = nullptr;  // read only for the rows it accepts
};
// Exists for deduction: the column lists can name a member without spelling out Row and T.
template <class Row, class T>
Col<Row, T> col(size_t column, T Row::*member, bool (*when)(const Row&) = nullptr) {
  return {column, member, when};
}

// Finds the field's name by comparing member pointers with the descriptors in Row::fields(). The
// name serves in error messages and also as the JSON key in carryOver; a member without a
// descriptor gives an empty name.
template <class Row, class T>
std::string_view fieldName(T Row::*member) {
  std::string_view name;
  std::apply(
      [&](const auto&... f) {
        auto match = [&](const auto& fd) {
          // Pointers to members of different types cannot be compared, so descriptors of another
          // type must drop out at compile time.
          if constexpr (std::is_same_v<std::decay_t<decltype(fd.member)>, T Row::*>)
            if (fd.member == member) name = fd.name;
        };
        (match(f), ...);
      },
      Row::fields());
  return name;
}

enum class Rows {
  ToLast,    // every row from the first data row to the sheet's last
  NonEmpty,  // the same, leaving out rows without any content
};

struct SheetInput {
  const xlsx::Sheet& sheet;
  int firstRow;
  std::string_view workbook;
  int sheetIndex;
};

// Fields no column fills are set in the editor; they survive a re-import from the matching row.
void carryOver(nlohmann::json& rows, const nlohmann::json* previous, const std::vector<std::string>& editorFields,
               const std::string& keyField) {
  // An old asset without a dataArray list is no error; the new rows then keep their defaults.
  if (!previous || editorFields.empty() || !previous->is_object()) return;
  auto it = previous->find("dataArray");
  if (it == previous->end() || !it->is_array()) return;
  // Groups the old rows by key in file order. The dumped key keeps types apart, so the number 1
  // and the text "1" do not match. The pointers lead into *previous, which must stay unchanged
  // meanwhile.
  std::map<std::string, std::vector<const nlohmann::json*>> byKey;
  for (const auto& old : *it)
    if (old.is_object() && old.contains(keyField)) byKey[old[keyField].dump()].push_back(&old);
  std::map<std::string, size_t> used;
  for (auto& row : rows) {
    std::string key = row[keyField].dump();
    // Repeated keys pair up by occurrence: the second new row with key 7 takes from the second old
    // row with key 7. If the old asset has just one, the second new row gets nothing.
    size_t k = used[key]++;
    auto found = byKey.find(key);
    if (found == byKey.end() || k >= found->second.size()) continue;
    for (const auto& f : editorFields)
      if (found->second[k]->contains(f)) row[f] = (*found->second[k])[f];
  }
}

// Does the work common to the kinds: checks the start row, reads the rows, converts them to JSON
// and fills in what the sheet does not supply. The order of cols matters twice, for conditions
// between columns and for the key that matches old rows.
template <class Row, class... Cols>
ImportResult readSheet(const SheetInput& in, const nlohmann::json* previous, Rows selection, Cols... cols) {
  const size_t rowCount = in.sheet.rowCount();
  if (in.firstRow < 0)
    throw ImportError(fmt::format("{}.xlsx, sheet {}: the first data row must be 0 or more, is {}", in.workbook,
                                  in.sheetIndex, in.firstRow),
                      std::string(in.workbook), in.sheetIndex);
  // A first row equal to the row count is allowed and gives an empty table: two header rows and a
  // start at 2 make no rows, while a start at 3 is an error.
  if (static_cast<size_t>(in.firstRow) > rowCount)
    throw ImportError(fmt::format("{}.xlsx, sheet {} \"{}\": the first data row {} is past the end of the sheet ({} rows)",
                                  in.workbook, in.sheetIndex, in.sheet.name(), in.firstRow, rowCount),
                      std::string(in.workbook), in.sheetIndex);

  RowTable<Row> table;
  std::vector<size_t> skipped;
  for (size_t r = static_cast<size_t>(in.firstRow); r < rowCount; ++r) {
    if (selection == Rows::NonEmpty && in.sheet.rowIsEmpty(r)) {
      skipped.push_back(r);
      continue;
    }
    // Value-initialised, so a field that no column fills, or whose condition refuses the row, has
    // a defined default.
    Row row{};
    auto read = [&](const auto& c) {
      // The condition sees the row as filled so far. The fold below reads the columns from left to
      // right, so a field it depends on must come earlier in the list.
      if (c.when && !c.when(row)) return;
      Place p{in.workbook, in.sheetIndex, in.sheet, r, c.column, fieldName<Row>(c.member)};
      convert(p, in.sheet.cell(r, c.column), row.*(c.member));
    };
    (read(cols), ...);
    table.dataArray.push_back(std::move(row));
  }

  ImportResult result;
  result.asset = config::toJson(table);

  // A conditional column counts as filled even for rows it skipped, so its field is not carried
  // over from the old asset for those rows.
  std::set<std::string> filled;
  (filled.insert(std::string(fieldName<Row>(cols.member))), ...);
  std::vector<std::string> editorFields;
  for (auto name : config::fieldNames<Row>())
    if (!filled.count(std::string(name))) editorFields.emplace_back(name);
  // The first column listed is the key for matching old rows, which need not be sheet column 0:
  // for 角色升级 it is column 2, NumberToYD. Putting another column first changes which old rows
  // match.
  const auto firstCol = std::get<0>(std::tuple{cols...});
  carryOver(result.asset["dataArray"], previous, editorFields, std::string(fieldName<Row>(firstCol.member)));

  if (!skipped.empty()) {
    std::vector<size_t> shown;
    // Shown counted from 1, as the spreadsheet numbers its rows.
    for (size_t r : skipped) shown.push_back(r + 1);
    result.notes.push_back(fmt::format("{}.xlsx, sheet {}: left out {} empty row{} ({})", in.workbook, in.sheetIndex,
                                       skipped.size(), skipped.size() == 1 ? "" : "s", fmt::join(shown, ", ")));
  }
  return result;
}

// --- the kinds --------------------------------------------------------------------------------

template <bool TeaLayout>
ImportResult shopSheet(const SheetInput& in, const nlohmann::json* prev) {
  using R = ShopRow;
  // The tea shop's sheet has tmpAllNumber in column 10 and Diamond in 11, the other shops the reverse.
  constexpr size_t diamond = TeaLayout ? 11 : 10, tier = TeaLayout ? 10 : 11;
  // Only the positions of the last two fields depend on the layout. A swap would go unnoticed
  // wherever both cells hold numbers valid for either field.
  return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::Level), col(1, &R::Decorate), col(2, &R::DecorateTime),
                      col(3, &R::Gold), col(4, &R::Wood), col(5, &R::Price), col(6, &R::Ticket), col(7, &R::path),
                      col(8, &R::figure), col(9, &R::output), col(diamond, &R::Diamond), col(tier, &R::tmpAllNumber));
}

// Shared by the five staff kinds. ATipGold in column 6 moves Ticket and the fields after it one
// column further than in the shop sheets, so the two layouts cannot stand in for each other.
ImportResult staffSheet(const SheetInput& in, const nlohmann::json* prev) {
  using R = StaffRow;
  return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::Level), col(1, &R::Training), col(2, &R::TrainingTime),
                      col(3, &R::Gold), col(4, &R::Wood), col(5, &R::Speed), col(6, &R::ATipGold), col(7, &R::Ticket),
                      col(8, &R::path), col(9, &R::figure), col(10, &R::output), col(11, &R::Diamond),
                      col(12, &R::tmpAllNumber));
}

// The ad table keeps reward lists only on the rows whose ID is 3 or 6 (the gift box and the
// lottery); the other rows have none.
bool hasRewardList(const ItemToGG& r) { return r.ID == 3 || r.ID == 6; }

// Fixes the row type and column positions for each kind. A workbook whose columns move needs its
// list changed here, because header texts are not consulted.
ImportResult dispatch(tmpAllExcelLine kind, const SheetInput& in, const nlohmann::json* prev) {
  using K = tmpAllExcelLine;
  switch (kind) {
    case K::安检: {
      using R = Item;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::Level), col(1, &R::Gold), col(2, &R::Wood),
                          col(3, &R::Speed), col(4, &R::Ticket), col(5, &R::path), col(6, &R::figure));
    }
    case K::ATM: {
      using R = ItemToATM;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::Level), col(1, &R::Gold), col(2, &R::Wood),
                          col(3, &R::Time), col(4, &R::Single), col(5, &R::Ceiling), col(6, &R::Ticket),
                          col(7, &R::path), col(8, &R::figure), col(9, &R::output));
    }
    case K::售票: {
      using R = ItemToShouPiao;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::Level), col(1, &R::Gold), col(2, &R::Wood),
                          col(3, &R::Price), col(4, &R::Speed), col(5, &R::Ticket), col(6, &R::Window),
                          col(7, &R::path), col(8, &R::output), col(9, &R::LeveNumbewr));
    }
    case K::咖啡:
    case K::小卖店:
    case K::肯德基升级: return shopSheet<false>(in, prev);
    case K::茶水吧: return shopSheet<true>(in, prev);
    case K::咖啡店员:
    case K::小卖店店员:
    case K::特产店店员:
    case K::肯德基店员:
    case K::茶水吧店员: return staffSheet(in, prev);
    case K::特产店: {
      using R = ItemToTC;
      // Close to the shop layout, but Inventory takes column 6, so Ticket up to output sit one
      // column later than in shopSheet.
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::Level), col(1, &R::Decorate), col(2, &R::DecorateTime),
                          col(3, &R::Gold), col(4, &R::Wood), col(5, &R::PricePercentage), col(6, &R::Inventory),
                          col(7, &R::Ticket), col(8, &R::path), col(9, &R::figure), col(10, &R::output),
                          col(11, &R::Diamond), col(12, &R::tmpAllNumber));
    }
    case K::特产店特产物品: {
      using R = ItemToTCWP;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::ID), col(1, &R::Name), col(2, &R::Describe),
                          col(3, &R::Price), col(4, &R::CityID), col(5, &R::Iconpath));
    }
    case K::关卡进度: {
      using R = ItemGKJinDu;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::Level), col(1, &R::CityID), col(2, &R::Ticket),
                          col(3, &R::PeoNumber));
    }
    case K::关卡掉落表: {
      using R = ItemGKDiaoLuo;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::LevelID), col(1, &R::Debrisprobability1),
                          col(2, &R::DebrisCeiling1), col(3, &R::Debrisprobability2), col(4, &R::DebrisCeiling2),
                          col(5, &R::Debrisprobability3), col(6, &R::DebrisCeiling3), col(7, &R::WinWood),
                          col(8, &R::WinGold), col(9, &R::LostWood), col(10, &R::LostGold), col(11, &R::output));
    }
    case K::关卡养成: {
      using R = ItemGKYangCHneg;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::CityID), col(1, &R::CityName), col(2, &R::Speed),
                          col(3, &R::Time), col(4, &R::WoodNumber), col(5, &R::GoldNumber), col(6, &R::SpecialtyID),
                          col(7, &R::number));
    }
    case K::角色升级: {
      // Columns 0, 1 and the odd columns hold the designers' notes.
      using R = ItemToJSSJ;
      return readSheet<R>(in, prev, Rows::ToLast, col(2, &R::NumberToYD), col(4, &R::NumberToKSFW),
                          col(6, &R::NumberToKSSD), col(8, &R::NumberToYWD), col(10, &R::NumberToD),
                          col(12, &R::NumberToBZ), col(14, &R::NumberToWY), col(16, &R::NumberToZD));
    }
    case K::物品表: {
      using R = ItemToWP;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::WPID), col(1, &R::WPName), col(2, &R::WpExcel),
                          col(3, &R::Type));
    }
    case K::签到表: {
      using R = ItemToQD;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::Day), col(1, &R::items), col(2, &R::Number));
    }
    case K::广告表: {
      using R = ItemToGG;
      // ID has to stay ahead of WuPiNBiaoID, since hasRewardList looks at the ID just read. For a
      // row with ID 4, column 7 is not read at all, so an empty cell there does not stop the
      // import.
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::ID), col(1, &R::Name), col(2, &R::effect),
                          col(3, &R::number), col(4, &R::time), col(5, &R::ceiling), col(6, &R::intervaltime),
                          col(7, &R::WuPiNBiaoID, &hasRewardList), col(8, &R::diamond), col(9, &R::Wood));
    }
    case K::任务表: {
      // Every row with content is read, wherever blank rows sit in the sheet.
      using R = ItemToRW;
      return readSheet<R>(in, prev, Rows::NonEmpty, col(0, &R::ID), col(1, &R::Description), col(2, &R::Tasktype),
                          col(3, &R::Numbertasks), col(4, &R::ItemID), col(5, &R::ItemNumber));
    }
    case K::新手引导: {
      // Every line the sheet holds, however many: the tutorial addresses lines up to 45.
      using R = ItemToXS;
      ImportResult res = readSheet<R>(in, prev, Rows::NonEmpty, col(0, &R::ID), col(1, &R::dialogue));
      size_t n = res.asset["dataArray"].size();
      // Used for the note alone and not as a limit: with a first row of 2 it is 20, so a sheet of
      // 45 lines is read whole and the difference remarked on. The condition avoids a negative
      // count turned into a huge size_t.
      size_t fixed = in.firstRow <= 22 ? static_cast<size_t>(22 - in.firstRow) : 0;
      if (n != fixed)
        res.notes.push_back(fmt::format("{}.xlsx, sheet {}: read {} dialogue line{}, every line of the sheet rather than a fixed {}",
                                        in.workbook, in.sheetIndex, n, n == 1 ? "" : "s", fixed));
      return res;
    }
    case K::变现触发: {
      using R = ItemBXCF;
      return readSheet<R>(in, prev, Rows::ToLast, col(0, &R::function), col(1, &R::ticket));
    }
  }
  // Reached when an integer outside the enum was cast to a kind.
  throw ImportError(fmt::format("{}.xlsx: unknown table kind {}", in.workbook, static_cast<int>(kind)), std::string(in.workbook));
}

// A workbook or asset name is a plain file name inside its folder.
void requirePlainName(std::string_view name, std::string_view what, const std::string& workbook) {
  // The name is joined to a folder and given an extension, so separators are refused to keep the
  // path directly inside it. A zero byte would end the path early in system calls.
  bool bad = name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
             name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos;
  if (bad) throw ImportError(fmt::format("{} \"{}\" must be a plain file name", what, std::string(name)), workbook);
}

}  // namespace

std::string_view kindName(tmpAllExcelLine kind) {
  int k = static_cast<int>(kind);
  // Tests the number first, so a kind cast from an arbitrary integer gives "?" instead of reading
  // past the table.
  return k >= 0 && k < kTableKinds ? kKindNames[k] : std::string_view("?");
}

std::optional<tmpAllExcelLine> kindFromText(std::string_view text) {
  int n = -1;
  auto res = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must take up the whole text: "3" gives 咖啡, but "3x" goes on to the comparison by
  // name. So does "24", which matches no name and ends as nullopt.
  if (res.ec == std::errc{} && res.ptr == text.data() + text.size() && n >= 0 && n < kTableKinds)
    return static_cast<tmpAllExcelLine>(n);
  for (int k = 0; k < kTableKinds; ++k)
    if (kKindNames[k] == text) return static_cast<tmpAllExcelLine>(k);
  return std::nullopt;
}

ImportResult importSheet(tmpAllExcelLine kind, const xlsx::Sheet& sheet, int firstRow, std::string_view workbookName,
                         int sheetIndex, const nlohmann::json* previous) {
  return dispatch(kind, SheetInput{sheet, firstRow, workbookName, sheetIndex}, previous);
}

// Opens the workbook for the job and leaves the conversion to importSheet, which needs no file.
ImportResult importTable(const ImportJob& job, const std::filesystem::path& excelsFolder, const nlohmann::json* previous) {
  requirePlainName(job.ExcelName, "workbook name", job.ExcelName);
  // Must precede the cast to size_t below, which would turn -1 into an enormous index.
  if (job.ExcelYeshu < 0)
    throw ImportError(fmt::format("{}.xlsx: the sheet index must be 0 or more, is {}", job.ExcelName, job.ExcelYeshu), job.ExcelName);
  const auto file = excelsFolder / (job.ExcelName + ".xlsx");
  xlsx::Sheet sheet;
  try {
    sheet = xlsx::Workbook::open(file).sheet(static_cast<size_t>(job.ExcelYeshu));
  } catch (const xlsx::XlsxError& e) {
    // Translated so that a workbook that cannot be read reaches callers as the same exception type
    // as a bad cell, with workbook and sheet attached.
    throw ImportError(e.what(), job.ExcelName, job.ExcelYeshu);
  }
  return importSheet(job.Shows, sheet, job.ExcelYouXiaoHangShu, job.ExcelName, job.ExcelYeshu, previous);
}

// The JSON library keeps object keys sorted, so importing unchanged data again gives the same
// text.
std::string assetText(const nlohmann::json& asset) { return asset.dump(2) + "\n"; }

ImportResult importForAsset(const ImportJob& job, const std::filesystem::path& excelsFolder,
                            const std::filesystem::path& assetFolder) {
  requirePlainName(job.AssetName, "asset name", job.ExcelName);
  const auto target = assetFolder / (job.AssetName + ".asset");
  std::optional<nlohmann::json> previous;
  std::vector<std::string> notes;
  std::error_code ec;
  // With an error code, a failed query does not throw but counts as no old asset.
  if (std::filesystem::exists(target, ec)) {
    try {
      previous = engine::Assets::parseJson(engine::Assets::readFile(target), target.string());
    } catch (const std::exception& e) {
      // A damaged old asset does not block the import that replaces it; the loss of the editor's
      // fields is reported as a note.
      notes.push_back(fmt::format("{}: the asset being replaced cannot be read, so no editor-set fields carry over ({})",
                                  target.string(), e.what()));
    }
  }
  ImportResult result = importTable(job, excelsFolder, previous ? &*previous : nullptr);
  // Put in front, so the remark about the old asset precedes those about the sheet.
  result.notes.insert(result.notes.begin(), notes.begin(), notes.end());
  return result;
}

// Writes the whole text to a temporary file and then renames it over the target, so a failed write
// leaves the old asset as it was. The result is taken by reference to add a note when the folder
// had to be made.
void writeAsset(const ImportJob& job, const std::filesystem::path& assetFolder, ImportResult& result) {
  requirePlainName(job.AssetName, "asset name", job.ExcelName);
  const auto target = assetFolder / (job.AssetName + ".asset");
  std::error_code ec;
  if (!std::filesystem::exists(assetFolder, ec)) {
    std::filesystem::create_directories(assetFolder, ec);
    if (ec) throw ImportError(fmt::format("{}: the asset folder cannot be made ({})", assetFolder.string(), ec.message()), job.ExcelName);
    result.notes.push_back("made the asset folder " + assetFolder.string());
  }
  // In the same folder as the target, since a rename cannot cross file systems. The process id
  // keeps two importers running at once from sharing a temporary file.
  const auto temp = assetFolder / fmt::format(".{}.asset.{}.tmp", job.AssetName, ::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << assetText(result.asset);
    // Flushed before the test, because a full disk may show up only once the buffer is written
    // out.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      throw ImportError(fmt::format("{}: cannot be written", temp.string()), job.ExcelName);
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    // A second error code, as ec still holds the reason for the failed rename that the message
    // below reports.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw ImportError(fmt::format("{}: cannot be replaced ({})", target.string(), ec.message()), job.ExcelName);
  }
  engine::log::info(fmt::format("{}.xlsx sheet {} -> {} ({} rows)", job.ExcelName, job.ExcelYeshu, target.string(),
                                result.asset["dataArray"].size()));
  for (const auto& n : result.notes) engine::log::info(n);
}

ImportResult importToAsset(const ImportJob& job, const std::filesystem::path& excelsFolder,
                           const std::filesystem::path& assetFolder) {
  // Reading and converting finish before writeAsset begins, so an error in any cell leaves the
  // asset in place untouched.
  ImportResult result = importForAsset(job, excelsFolder, assetFolder);
  writeAsset(job, assetFolder, result);
  return result;
}

}  // namespace tools
