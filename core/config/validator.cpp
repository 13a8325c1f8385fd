/*
 * Checks a loaded ConfigSet against the rules the game relies on and gathers each broken rule as a
 * ConfigIssue instead of stopping at the first. validate() calls one check function per asset or
 * group of assets; each wraps the shared issue list in an AssetCheck, which adds the asset path,
 * row index and row key to what it reports. Facility checks share a level cap taken from the
 * global settings, reward checks share the set of item ids from Release/WPB, and the map checks
 * compare four tables with each other. validateOrThrow() turns a non-empty list into a single
 * exception.
 */
#include "core/config/validator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "core/config/lookups.h"

namespace config {

// Joins the parts with colons and leaves out those that are not set; a negative row marks a
// problem of the whole asset. The third row of a task table, with no text, reads "Release/RenWu1:
// row 2 (ID 3): Description: is empty". The row number is the zero-based index, so it can differ
// from the key beside it.
std::string ConfigIssue::text() const {
  std::string out = asset;
  if (row >= 0) out += rowKey.empty() ? fmt::format(": row {}", row) : fmt::format(": row {} ({})", row, rowKey);
  if (!field.empty()) out += ": " + field;
  return out + ": " + message;
}

namespace {

// Puts the count on the first line and each issue on its own indented line, so one exception
// message carries the full list.
std::string joinIssues(const std::vector<ConfigIssue>& issues) {
  std::string out = fmt::format("{} configuration problem{}:", issues.size(), issues.size() == 1 ? "" : "s");
  for (const auto& i : issues) out += "\n  " + i.text();
  return out;
}

}  // namespace

// The base class is initialised before the member, so joinIssues still reads the full vector; the
// move into issues_ happens afterwards and must stay second.
ConfigValidationError::ConfigValidationError(std::vector<ConfigIssue> issues)
    : ConfigError(joinIssues(issues)), issues_(std::move(issues)) {}

namespace {

// "Level 4", "ID 3": the row's own key, so a message can be matched with the workbook.
template <class Row>
std::string keyOf(const Row& r) {
  // Takes the first int32_t field, in the order of the row's fields(), whose name is in the list;
  // the order of the list itself does not matter. A task row gives "ID 3" and an item row "WPID
  // 1001". A row type without such a field gives an empty key, and text() then prints the bare
  // index.
  std::string key;
  forEachField(r, [&](const auto& f, const auto& v) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int32_t>) {
      static constexpr std::string_view keys[] = {"Level", "LevelID", "ID", "WPID", "CityID", "Day"};
      if (key.empty() && std::find(std::begin(keys), std::end(keys), f.name) != std::end(keys))
        key = fmt::format("{} {}", f.name, v);
    }
  });
  return key;
}

// Values in their own type, so a float reads 2.31 and not 2.309999942779541.
template <class V>
std::string num(V v) {
  return fmt::format("{}", v);
}

// The problems found in one asset.
class AssetCheck {
 public:
  AssetCheck(std::vector<ConfigIssue>& out, std::string_view asset) : out_(out), asset_(asset) {}

  // Row -1 with an empty key files the problem against the asset as a whole.
  void fail(std::string_view field, std::string message) {
    out_.push_back({asset_, -1, "", std::string(field), std::move(message)});
  }
  // Reads rows[i] to build the key, so i must be a valid index. That work is done only once a
  // check has failed.
  template <class Row>
  void fail(const std::vector<Row>& rows, size_t i, std::string_view field, std::string message) {
    out_.push_back({asset_, static_cast<int>(i), keyOf(rows[i]), std::string(field), std::move(message)});
  }

  // Value checks against one row (or the asset when rows is null).
  template <class Row, class V>
  void atLeast(const std::vector<Row>& rows, size_t i, std::string_view field, V v, double min) {
    if (v < min) fail(rows, i, field, fmt::format("must be at least {}, is {}", num(min), num(v)));
  }
  // The test is negated rather than written as v <= min so that a NaN, which is not greater than
  // anything, is reported too.
  template <class Row, class V>
  void above(const std::vector<Row>& rows, size_t i, std::string_view field, V v, double min) {
    if (!(v > min)) fail(rows, i, field, fmt::format("must be above {}, is {}", num(min), num(v)));
  }
  // Both ends belong to the allowed range.
  template <class Row, class V>
  void between(const std::vector<Row>& rows, size_t i, std::string_view field, V v, double lo, double hi) {
    if (v < lo || v > hi) fail(rows, i, field, fmt::format("must be {} to {}, is {}", num(lo), num(hi), num(v)));
  }
  // Zero gets its own message, which names the division; a negative value is reported as an
  // ordinary range problem.
  template <class Row, class V>
  void divisor(const std::vector<Row>& rows, size_t i, std::string_view field, V v) {
    if (v == 0) fail(rows, i, field, "must not be 0 (the game divides by it)");
    else if (v < 0) fail(rows, i, field, fmt::format("must be above 0, is {}", num(v)));
  }
  // These overloads take no row and serve values outside a table, such as the global settings. The
  // field text then carries the whole path, for example "WuYun.CanDisAI".
  template <class V>
  void atLeast(std::string_view field, V v, double min) {
    if (v < min) fail(field, fmt::format("must be at least {}, is {}", num(min), num(v)));
  }
  template <class V>
  void above(std::string_view field, V v, double min) {
    if (!(v > min)) fail(field, fmt::format("must be above {}, is {}", num(min), num(v)));
  }
  // Reports a short table and also returns whether there are enough rows. A caller that indexes
  // fixed positions must stop on false; one that loops up to rows.size() can ignore the result.
  template <class Row>
  bool rowCount(const std::vector<Row>& rows, size_t min, std::string_view why) {
    if (rows.size() >= min) return true;
    fail("dataArray", fmt::format("has {} rows, needs at least {} ({})", rows.size(), min, why));
    return false;
  }

 private:
  // A reference to the caller's list, so issues from successive checks end up there in call order.
  // The list must outlive this object.
  std::vector<ConfigIssue>& out_;
  std::string asset_;
};

// --- hall facilities ---------------------------------------------------------------------------

// Every level from 0 to the cap needs a row; level 0 reads row 0, which must be the level 0 row.
template <class Row>
void checkLevelRows(AssetCheck& c, const std::vector<Row>& rows, int cap) {
  // The return is needed because rows[0] is read next. The callers' own loops simply do nothing on
  // an empty table.
  if (rows.empty()) {
    c.fail("dataArray", "has no rows");
    return;
  }
  if (rows[0].Level != 0)
    c.fail(rows, 0, "Level", fmt::format("the first row is the one used at level 0 and must say 0, says {}", rows[0].Level));
  // Missing levels are collected into one message. With a cap of 5 and rows for levels 0, 1, 2 and
  // 4, it names levels 3 and 5. Counting starts at 1 because the first-row test covers level 0.
  std::vector<int> missing;
  for (int level = 1; level <= cap; ++level)
    if (!facilityRow(rows, level)) missing.push_back(level);
  if (!missing.empty())
    c.fail("Level", fmt::format("no row for level{} {} (every level 0 to {} needs one)", missing.size() == 1 ? "" : "s",
                                fmt::join(missing, ", "), cap));
  // The bound here is the fixed limit, not the cap passed in, so a table may already hold rows
  // above the configured cap.
  for (size_t i = 0; i < rows.size(); ++i)
    c.between(rows, i, "Level", rows[i].Level, 0, kFacilityLevelCap);
}

// Costs and ticket minimums the panels compare with what the player owns.
template <class Row>
void checkCosts(AssetCheck& c, const std::vector<Row>& rows, size_t i) {
  // Zero passes for each of the three, so a step may cost nothing.
  c.atLeast(rows, i, "Gold", rows[i].Gold, 0);
  c.atLeast(rows, i, "Wood", rows[i].Wood, 0);
  c.atLeast(rows, i, "Ticket", rows[i].Ticket, 0);
}

// A timed step stores its seconds in the timer key and offers a diamond skip.
template <class Row>
void checkTimedStep(AssetCheck& c, const std::vector<Row>& rows, size_t i, int seconds, std::string_view timeField,
                    int cap) {
  // Shops and staff store the time under different names, so the caller passes both the value and
  // the field name for the message. Rows at or above the cap have no further step and are skipped,
  // as are rows whose figure is not 1: with a cap of 5, levels 0 to 4 are looked at.
  const Row& r = rows[i];
  if (r.Level >= cap || r.figure != 1) return;
  if (seconds <= 0) c.fail(rows, i, timeField, fmt::format("a timed step (figure 1) needs a time above 0, has {}", seconds));
  if (r.Diamond <= 0)
    c.fail(rows, i, "Diamond", fmt::format("a timed step (figure 1) needs a diamond price above 0, has {}", r.Diamond));
}

template <class Row>
void checkShop(std::vector<ConfigIssue>& out, std::string_view asset, const std::vector<Row>& rows, int cap) {
  // The level rows are judged once for the table, then the values row by row. Rows above the cap
  // go through the value checks too; just the timed-step check leaves them out.
  AssetCheck c(out, asset);
  checkLevelRows(c, rows, cap);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    checkCosts(c, rows, i);
    c.atLeast(rows, i, "output", r.output, 0);
    c.atLeast(rows, i, "Diamond", r.Diamond, 0);
    c.between(rows, i, "tmpAllNumber", r.tmpAllNumber, 0, 3);
    // The branch is chosen at compile time: a row type with a Price member is checked for that,
    // another must have PricePercentage and Inventory. The branch not taken is never instantiated,
    // which lets one template serve both row layouts.
    if constexpr (requires { r.Price; }) {
      c.atLeast(rows, i, "Price", r.Price, 0);
    } else {
      c.atLeast(rows, i, "PricePercentage", r.PricePercentage, 0);
      c.atLeast(rows, i, "Inventory", r.Inventory, 0);
    }
    checkTimedStep(c, rows, i, r.DecorateTime, "DecorateTime", cap);
  }
}

// How many clerk models a shop has, and where that count comes from.
struct Clerks {
  size_t count;
  // Inserted in the message, so the reader knows which list was counted.
  std::string source;
};

void checkStaff(std::vector<ConfigIssue>& out, std::string_view asset, const std::vector<StaffRow>& rows, int cap,
                const Clerks& clerks) {
  AssetCheck c(out, asset);
  checkLevelRows(c, rows, cap);
  std::vector<size_t> beyond;  // rows whose clerk model is not among the templates
  for (size_t i = 0; i < rows.size(); ++i) {
    const StaffRow& r = rows[i];
    checkCosts(c, rows, i);
    c.atLeast(rows, i, "output", r.output, 0);
    c.atLeast(rows, i, "Diamond", r.Diamond, 0);
    c.atLeast(rows, i, "ATipGold", r.ATipGold, 0);
    // Level 0 stands for nobody hired, so its row describes the hire and must show no model. The
    // rows above it describe a working clerk and need a speed and a model.
    if (r.Level == 0) {
      // Requiring figure 1 also matters for checkTimedStep below, which looks at a row's time and
      // diamond price only when figure is 1.
      if (r.figure != 1) c.fail(rows, i, "figure", fmt::format("the hire from level 0 is always timed and needs figure 1, has {}", r.figure));
      if (r.tmpAllNumber != 0) c.fail(rows, i, "tmpAllNumber", fmt::format("must be 0 while no staff is hired, is {}", r.tmpAllNumber));
    } else {
      c.above(rows, i, "Speed", r.Speed, 0);
      // The staff page lets a training through on gold alone and then pays the row's wood too.
      if (r.Wood != 0)
        c.fail(rows, i, "Wood", fmt::format("a training asks for gold only and would still take {} wood; must be 0", r.Wood));
      // The lower bound is tested first so that the cast to size_t sees positive numbers only; a
      // negative one would turn into a huge value and be reported as a template beyond the list.
      if (r.tmpAllNumber < 1)
        c.fail(rows, i, "tmpAllNumber", fmt::format("a hired clerk needs a model (1 or more), is {}", r.tmpAllNumber));
      else if (static_cast<size_t>(r.tmpAllNumber) > clerks.count)
        beyond.push_back(i);
    }
    checkTimedStep(c, rows, i, r.TrainingTime, "TrainingTime", cap);
  }
  // One report for the first such row: a short template list fails every row above it.
  if (!beyond.empty()) {
    // The count leaves out the row being reported. With two templates listed and three rows asking
    // for template 3, the first row is named and the text adds that 2 more rows do the same.
    std::string more = beyond.size() == 1 ? "" : fmt::format(" ({} more rows pick a template beyond the list)", beyond.size() - 1);
    c.fail(rows, beyond[0], "tmpAllNumber",
           fmt::format("picks clerk template {}, and {} lists {}{}", rows[beyond[0]].tmpAllNumber, clerks.source, clerks.count, more));
  }
}

void checkSecurity(std::vector<ConfigIssue>& out, const std::vector<Item>& rows, int cap, const Clerks& officers) {
  AssetCheck c(out, "Release/AnJian");
  checkLevelRows(c, rows, cap);
  for (size_t i = 0; i < rows.size(); ++i) {
    checkCosts(c, rows, i);
    c.above(rows, i, "Speed", rows[i].Speed, 0);
    // In this table figure is an officer tier, not the timed-step flag it is for shops and staff,
    // so checkTimedStep is not called here.
    c.between(rows, i, "figure", rows[i].figure, 1, 3);
    // The first condition keeps zero and negative tiers out of the cast to size_t. A tier of 4
    // with three officer templates is reported twice, once by the range check and once here.
    if (rows[i].figure >= 1 && static_cast<size_t>(rows[i].figure) > officers.count)
      c.fail(rows, i, "figure", fmt::format("tier {} places officer template {}, and {} lists {}", rows[i].figure, rows[i].figure, officers.source, officers.count));
  }
}

void checkAtm(std::vector<ConfigIssue>& out, const std::vector<ItemToATM>& rows, int cap) {
  AssetCheck c(out, "Release/ATM");
  checkLevelRows(c, rows, cap);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ItemToATM& r = rows[i];
    checkCosts(c, rows, i);
    // Time is a divisor, so both zero and negative values are reported, while Single and output
    // may be 0.
    c.divisor(rows, i, "Time", r.Time);
    c.atLeast(rows, i, "Single", r.Single, 0);
    c.above(rows, i, "Ceiling", r.Ceiling, 0);
    c.atLeast(rows, i, "output", r.output, 0);
    c.between(rows, i, "figure", r.figure, 1, 3);
  }
}

void checkTicketOffice(std::vector<ConfigIssue>& out, const std::vector<ItemToShouPiao>& rows, int cap,
                       size_t clerkTemplates) {
  AssetCheck c(out, "Release/ShowPiao");
  checkLevelRows(c, rows, cap);
  // Windows 1, 2, 3 place clerk templates 0; 1-2; 3-5.
  static constexpr size_t kClerksForWindows[] = {0, 1, 3, 6};
  // Each row is judged on costs, window count, service times and clerk templates, in that order.
  // The comparison between row 0 and level 1 comes after the loop because it needs two rows at
  // once.
  for (size_t i = 0; i < rows.size(); ++i) {
    const ItemToShouPiao& r = rows[i];
    checkCosts(c, rows, i);
    c.atLeast(rows, i, "Price", r.Price, 0);
    c.atLeast(rows, i, "output", r.output, 0);
    c.between(rows, i, "LeveNumbewr", r.LeveNumbewr, 1, 3);
    if (r.Speed.size() < 3) {
      c.fail(rows, i, "Speed", fmt::format("needs a service time for each of the 3 windows (0 for a closed one), has {}", r.Speed.size()));
      // The loop below reads Speed[0] to Speed[2], so a short list is reported once and the
      // remaining checks of this row are left out.
      continue;
    }
    for (size_t k = 0; k < 3; ++k) {
      std::string f = fmt::format("Speed[{}]", k);
      // k counts from 0 and windows from 1. With LeveNumbewr 2, Speed[0] and Speed[1] must be
      // above 0 and Speed[2] must be exactly 0.
      bool open = static_cast<int>(k) < r.LeveNumbewr;
      if (open && !(r.Speed[k] > 0))
        c.fail(rows, i, f, fmt::format("window {} is open at this level and needs a service time above 0, has {}", k + 1, num(r.Speed[k])));
      if (!open && r.Speed[k] != 0)
        c.fail(rows, i, f, fmt::format("window {} is closed at this level (LeveNumbewr {}) and must be 0, is {}", k + 1, r.LeveNumbewr, num(r.Speed[k])));
    }
    // LeveNumbewr indexes a table of four entries, so its range is tested before the lookup; a
    // value outside it was reported above. Window counts add up: two windows need 1 + 2 = 3
    // templates, so a list of two is too short.
    if (r.LeveNumbewr >= 1 && r.LeveNumbewr <= 3 && clerkTemplates < kClerksForWindows[r.LeveNumbewr])
      c.fail(rows, i, "LeveNumbewr", fmt::format("{} windows need {} ticket clerk templates, Release/NPC has {}", r.LeveNumbewr, kClerksForWindows[r.LeveNumbewr], clerkTemplates));
  }
  // The ticket-hall tutorial opens once the player can pay row 0, then asks for the level 1 step.
  const ItemToShouPiao* first = rows.empty() ? nullptr : &rows[0];
  const ItemToShouPiao* next = facilityRow(rows, 1);
  // Either pointer can be null, and both can point to the same row when the lookup gives back row
  // 0, in which case there is nothing to compare.
  if (first && next && first != next) {
    // Here a is row 0's price and b the price at level 1. Row 0 asking for 100 gold and level 1
    // for 150 is a problem, filed against row 0; equal prices pass.
    auto fewer = [&](std::string_view f, int a, int b) {
      if (a < b) c.fail(rows, 0, f, fmt::format("the tutorial offers the level 1 upgrade ({} {}) once the player has row 0's {}; row 0 must not ask for less", f, b, a));
    };
    fewer("Gold", first->Gold, next->Gold);
    fewer("Wood", first->Wood, next->Wood);
    fewer("Ticket", first->Ticket, next->Ticket);
  }
}

// --- rewards, tasks, texts -------------------------------------------------------------------

bool payableBySignIn(int32_t id) { return id >= item::Gold && id <= item::AdvancedSkillFragment; }
// payableBySignIn accepts a plain range of ids and so depends on the ids from Gold to
// AdvancedSkillFragment staying consecutive. The two hall stage ids lie outside that range and are
// added here for task rewards alone.
bool payableByTask(int32_t id) { return payableBySignIn(id) || id == item::HallStage || id == item::HallStage2; }

void checkItems(std::vector<ConfigIssue>& out, const std::vector<ItemToWP>& rows) {
  AssetCheck c(out, "Release/WPB");
  // insert() returns false for an id already in the set, so the second and later rows with the
  // same id are reported and the first is not.
  std::set<int32_t> seen;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!seen.insert(rows[i].WPID).second) c.fail(rows, i, "WPID", fmt::format("{} appears twice", rows[i].WPID));
  // These ids are fixed in code, so each needs a row whether or not a table hands it out. There is
  // no row to point at, and the problem is filed against the asset.
  for (int32_t id : {item::Gold, item::Diamond, item::Wood, item::CharacterFragment, item::BasicSkillFragment,
                     item::AdvancedSkillFragment, item::HallStage, item::HallStage2})
    if (!seen.count(id)) c.fail("WPID", fmt::format("no row for reward item {}", id));
}

std::set<int32_t> itemIds(const ConfigSet& s) {
  std::set<int32_t> ids;
  for (const auto& r : s.tmpShowWP.dataArray) ids.insert(r.WPID);
  return ids;
}

// Asks two questions in order, whether the id has an item row and whether this payer can hand it
// out, and reports at most one problem per id. Item 1030 passes for a task, but for the sign-in it
// fails the second question even though its row exists.
template <class Row>
void checkReward(AssetCheck& c, const std::vector<Row>& rows, size_t i, std::string_view field, int32_t id,
                 const std::set<int32_t>& items, bool (*payable)(int32_t), std::string_view payer) {
  if (!items.count(id)) c.fail(rows, i, field, fmt::format("reward id {} has no row in Release/WPB", id));
  else if (!payable(id)) c.fail(rows, i, field, fmt::format("reward id {} is not paid by the {}", id, payer));
}

void checkTasks(std::vector<ConfigIssue>& out, std::string_view asset, const std::vector<ItemToRW>& rows,
                const std::set<int32_t>& items) {
  AssetCheck c(out, asset);
  if (rows.empty()) c.fail("dataArray", "has no rows");
  // Created anew for each call, so ids are compared within one task table.
  std::set<int32_t> ids;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ItemToRW& r = rows[i];
    if (!ids.insert(r.ID).second) c.fail(rows, i, "ID", fmt::format("{} appears twice (it names the task's saved state)", r.ID));
    c.between(rows, i, "Tasktype", r.Tasktype, 1, 33);
    c.atLeast(rows, i, "Numbertasks", r.Numbertasks, 0);
    c.above(rows, i, "ItemNumber", r.ItemNumber, 0);
    if (r.Description.empty()) c.fail(rows, i, "Description", "is empty");
    checkReward(c, rows, i, "ItemID", r.ItemID, items, payableByTask, "task rewards");
    // Nothing raises the ticket gate hall above its first level.
    if ((r.Tasktype == 15 && r.Numbertasks > 1) || r.Tasktype == 32)
      c.fail(rows, i, "Tasktype", fmt::format("type {} waits for the ticket gate hall to rise, which never happens", r.Tasktype));
    // For these task types the target is a facility level, so a number above the fixed limit could
    // never be reached and the task would stay open for good.
    bool facilityLevel = (r.Tasktype >= 4 && r.Tasktype <= 14) || r.Tasktype == 17;
    if (facilityLevel && r.Numbertasks > kFacilityLevelCap)
      c.fail(rows, i, "Numbertasks", fmt::format("a facility level of {} is beyond the cap of {}", r.Numbertasks, kFacilityLevelCap));
  }
}

void checkSignIn(std::vector<ConfigIssue>& out, const std::vector<ItemToQD>& rows, const std::set<int32_t>& items) {
  AssetCheck c(out, "Release/QDB");
  // The result is not needed because the loop runs over the rows that exist. Rows after the
  // seventh are checked like the others.
  c.rowCount(rows, kSignInDays, "one per day of the seven-day cycle");
  for (size_t i = 0; i < rows.size(); ++i) {
    checkReward(c, rows, i, "items", rows[i].items, items, payableBySignIn, "sign-in");
    c.above(rows, i, "Number", rows[i].Number, 0);
  }
}

void checkAdEvents(std::vector<ConfigIssue>& out, const std::vector<ItemToGG>& rows, const std::set<int32_t>& items) {
  AssetCheck c(out, "Release/ToGuangGao");
  // The return is required: the checks below index positions 1, 2, 4, 5 and 6 directly, which
  // needs at least seven rows.
  if (!c.rowCount(rows, 7, "rows 1, 2, 4, 5 and 6 have fixed roles")) return;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].ID != static_cast<int>(i) + 1)
      c.fail(rows, i, "ID", fmt::format("must be {} (position + 1: the reward lists are read for IDs 3 and 6, the rows at positions 2 and 5)", i + 1));
  // These numbers are zero-based positions, not IDs: position 2 holds the row with ID 3.
  for (size_t i : {size_t{1}, size_t{2}}) c.above(rows, i, "intervaltime", rows[i].intervaltime, 0);
  c.above(rows, 2, "time", rows[2].time, 0);
  c.above(rows, 4, "time", rows[4].time, 0);
  // One grant adds time seconds, so a ceiling below that could not take even the first. A time of
  // 300 with a ceiling of 200 fails, while a ceiling of 300 passes.
  if (rows[4].ceiling < rows[4].time)
    c.fail(rows, 4, "ceiling", fmt::format("must hold at least one grant of {} s, is {}", num(rows[4].time), rows[4].ceiling));
  const float cooldown = rows[6].intervaltime;
  // A value of 0.5 fails the first test. 90.5 fails the second because trunc gives 90, and 90
  // passes both. A NaN gets past the first test but differs from itself in the second, so it is
  // reported as well.
  if (cooldown < 1 || std::trunc(cooldown) != cooldown)
    c.fail(rows, 6, "intervaltime", fmt::format("the promotion cooldown counts whole seconds down to 0 and needs a whole number of at least 1, is {}", num(cooldown)));
  // Positions 2 and 5 are the two rows that draw a prize from a list, and they must satisfy the
  // same rules on amounts. Rewards are limited to what payableBySignIn accepts, so hall stage
  // items are refused here.
  for (size_t i : {size_t{2}, size_t{5}}) {
    const ItemToGG& r = rows[i];
    if (r.WuPiNBiaoID.empty()) c.fail(rows, i, "WuPiNBiaoID", "the prize is drawn from this list, which is empty");
    for (size_t k = 0; k < r.WuPiNBiaoID.size(); ++k)
      checkReward(c, rows, i, fmt::format("WuPiNBiaoID[{}]", k), r.WuPiNBiaoID[k], items, payableBySignIn, "lottery and the gift box");
    c.divisor(rows, i, "Wood", r.Wood);
    c.atLeast(rows, i, "number", r.number, 0);
    c.atLeast(rows, i, "diamond", r.diamond, 0);
  }
}

void checkTutorial(std::vector<ConfigIssue>& out, const std::vector<ItemToXS>& rows) {
  AssetCheck c(out, "Release/XSYD");
  c.rowCount(rows, kTutorialLines, "the tutorial steps show rows 0 to 19 and 41 to 45");
  // Stops at the end of the table or after the last tutorial line, whichever comes first, so a
  // short table is reported by rowCount and never read past its end.
  for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kTutorialLines); ++i) {
    // Positions 20 to 40 are not shown by a step, so their dialogue may be blank.
    bool used = i < 20 || i >= 41;
    if (used && rows[i].dialogue.empty()) c.fail(rows, i, "dialogue", "a tutorial step shows this line, which is empty");
  }
}

// --- mini-game and map -------------------------------------------------------------------------

void checkLevelsAndCities(std::vector<ConfigIssue>& out, const ConfigSet& s) {
  // The four tables refer to each other by id and position, which is why they are checked
  // together. Each block below opens its own AssetCheck, so a mismatch is filed under the asset
  // that block walks through.
  const auto& levels = s.tmpShowGKJinDu.dataArray;
  const auto& drops = s.tmpShowGKDiaoLUo.dataArray;
  const auto& cities = s.tmpShowGKYangCheng.dataArray;
  const auto& goods = s.tmpShowTeChanWuPian.dataArray;

  {
    AssetCheck c(out, "Release/GKJinDu");
    c.rowCount(levels, kMiniGameLevels, "one per mini-game level");
    for (size_t i = 0; i < levels.size(); ++i) {
      if (levels[i].Level != static_cast<int>(i) + 1)
        c.fail(levels, i, "Level", fmt::format("the row of level n sits at index n - 1 and must say {}", i + 1));
      c.atLeast(levels, i, "Ticket", levels[i].Ticket, 0);
      c.atLeast(levels, i, "PeoNumber", levels[i].PeoNumber, 1);
      // Points to the city whose SpecialtyID list contains this level, because a good's id is also
      // the level that unlocks it. The search does not stop at the first match, so the last such
      // city counts. If no city lists the level, home stays null and the comparison is left out.
      const ItemGKYangCHneg* home = nullptr;
      for (const auto& city : cities)
        if (std::find(city.SpecialtyID.begin(), city.SpecialtyID.end(), levels[i].Level) != city.SpecialtyID.end()) home = &city;
      if (home && home->CityID != levels[i].CityID)
        c.fail(levels, i, "CityID", fmt::format("the level belongs to city {} in Release/GKYangCheng, says {}", home->CityID, levels[i].CityID));
    }
  }
  {
    AssetCheck c(out, "Release/GKDiaoLuo");
    c.rowCount(drops, kMiniGameLevels, "one per mini-game level");
    for (size_t i = 0; i < drops.size(); ++i) {
      const ItemGKDiaoLuo& r = drops[i];
      if (r.LevelID != static_cast<int>(i) + 1)
        c.fail(drops, i, "LevelID", fmt::format("the row of level n sits at index n - 1 and must say {}", i + 1));
      // Each of the three chances is checked on its own; their sum is not limited to 100.
      c.between(drops, i, "Debrisprobability1", r.Debrisprobability1, 0, 100);
      c.between(drops, i, "Debrisprobability2", r.Debrisprobability2, 0, 100);
      c.between(drops, i, "Debrisprobability3", r.Debrisprobability3, 0, 100);
      c.atLeast(drops, i, "DebrisCeiling1", r.DebrisCeiling1, 0);
      c.atLeast(drops, i, "DebrisCeiling2", r.DebrisCeiling2, 0);
      c.atLeast(drops, i, "DebrisCeiling3", r.DebrisCeiling3, 0);
      c.atLeast(drops, i, "WinWood", r.WinWood, 0);
      c.atLeast(drops, i, "WinGold", r.WinGold, 0);
      c.atLeast(drops, i, "LostWood", r.LostWood, 0);
      c.atLeast(drops, i, "LostGold", r.LostGold, 0);
      c.atLeast(drops, i, "output", r.output, 0);
    }
  }
  {
    AssetCheck c(out, "Release/GKYangCheng");
    c.rowCount(cities, kCities, "one per city of the map");
    // Remembers which city listed a good first. It serves to find goods listed twice and, after
    // the loop, levels that no city lists.
    std::map<int32_t, int32_t> cityOfGood;
    int32_t nextLevel = 1;  // the map runs the levels through the cities in order, three to a city
    for (size_t i = 0; i < cities.size(); ++i) {
      const ItemGKYangCHneg& r = cities[i];
      if (r.CityID != static_cast<int>(i) + 1)
        c.fail(cities, i, "CityID", fmt::format("the map finds city n at index n - 1; must say {}", i + 1));
      if (r.CityName.empty()) c.fail(cities, i, "CityName", "is empty");
      if (r.SpecialtyID.size() < 3)
        c.fail(cities, i, "SpecialtyID", fmt::format("the map and the train banner show three goods, the list has {}", r.SpecialtyID.size()));
      // The two lists run in parallel, number[k] belonging to SpecialtyID[k]. A longer number list
      // is accepted.
      if (r.number.size() < r.SpecialtyID.size())
        c.fail(cities, i, "number", fmt::format("needs an amount for each of the {} goods, has {}", r.SpecialtyID.size(), r.number.size()));
      for (size_t k = 0; k < r.number.size(); ++k) c.atLeast(cities, i, fmt::format("number[{}]", k), r.number[k], 1);
      // The minimum follows the number of goods: three goods need a Speed of 3 or more, and an
      // empty list still needs 1.
      c.atLeast(cities, i, "Speed", r.Speed, static_cast<double>(std::max<size_t>(1, r.SpecialtyID.size())));
      c.atLeast(cities, i, "Time", r.Time, 0);
      c.atLeast(cities, i, "WoodNumber", r.WoodNumber, 0);
      c.atLeast(cities, i, "GoldNumber", r.GoldNumber, 0);
      for (size_t k = 0; k < r.SpecialtyID.size(); ++k) {
        int32_t id = r.SpecialtyID[k];
        std::string f = fmt::format("SpecialtyID[{}]", k);
        const ItemToTCWP* good = goodsById(s.tmpShowTeChanWuPian, id);
        // The ID of the returned row is compared as well, so a lookup that lands on a row with
        // another ID counts as a missing good.
        if (!good || good->ID != id) c.fail(cities, i, f, fmt::format("good {} has no row in Release/TeChanDianWP", id));
        else if (good->CityID != r.CityID)
          c.fail(cities, i, f, fmt::format("good {} comes from city {} in Release/TeChanDianWP", id, good->CityID));
        if (id != nextLevel)
          c.fail(cities, i, f, fmt::format("the map takes the ids for levels in city order, so this must be level {}, is {}", nextLevel, id));
        // Counting resumes from the id just read, not from the expected one, so a single gap gives
        // a single report. For the ids 1, 2, 5, 6, the 5 is reported because 3 was expected, and
        // the 6 then passes.
        nextLevel = id + 1;
        // An id outside the range never enters the map. For a repeated id, emplace() changes
        // nothing and returns false, so the message names the city that listed it first.
        if (id < 1 || id > kMiniGameLevels) c.fail(cities, i, f, fmt::format("a good's id is also the level that unlocks it, 1 to {}; is {}", kMiniGameLevels, id));
        else if (!cityOfGood.emplace(id, r.CityID).second)
          c.fail(cities, i, f, fmt::format("level {} is already listed by city {}", id, cityOfGood[id]));
      }
    }
    std::vector<int> unlisted;
    for (int level = 1; level <= kMiniGameLevels; ++level)
      if (!cityOfGood.count(level)) unlisted.push_back(level);
    // With fewer cities than expected, rowCount has already reported the cause, and naming each
    // level of the absent cities would only repeat it.
    if (!unlisted.empty() && cities.size() >= static_cast<size_t>(kCities))
      c.fail("SpecialtyID", fmt::format("no city lists level{} {}", unlisted.size() == 1 ? "" : "s", fmt::join(unlisted, ", ")));
  }
  {
    AssetCheck c(out, "Release/TeChanDianWP");
    c.rowCount(goods, kSpecialtyGoods, "goods ids 1 to 21");
    for (size_t i = 0; i < goods.size(); ++i) {
      const ItemToTCWP& r = goods[i];
      // Goods follow the same rule as levels and cities: the id is the index plus one, so the
      // first row must say 1.
      if (r.ID != static_cast<int>(i) + 1) c.fail(goods, i, "ID", fmt::format("good id n sits at index n - 1; must say {}", i + 1));
      if (r.Name.empty()) c.fail(goods, i, "Name", "is empty");
      c.above(goods, i, "Price", r.Price, 0);
      if (!cityById(s.tmpShowGKYangCheng, r.CityID)) c.fail(goods, i, "CityID", fmt::format("city {} has no row in Release/GKYangCheng", r.CityID));
    }
  }
}

void checkFragmentCosts(std::vector<ConfigIssue>& out, const std::vector<ItemToJSSJ>& rows) {
  AssetCheck c(out, "Release/JSSJ");
  // Costs are paid to leave a level, so the cap itself needs no row: a cap of 10 takes ten rows,
  // for levels 0 to 9.
  c.rowCount(rows, kAbilityLevelCap, "a cost row for every level below the cap of 10");
  for (size_t i = 0; i < rows.size(); ++i)
    forEachField(rows[i], [&](const auto& f, const int32_t& v) { c.above(rows, i, f.name, v, 0); });
}

// --- engine-edited assets ----------------------------------------------------------------------

template <class T>
void perLevel(AssetCheck& c, std::string_view field, const std::vector<T>& values, double min, bool strict) {
  // Level 0 has an entry too, so a cap of 10 needs eleven values. A short list gives one report
  // and its entries are not examined. With strict set, a value equal to min is refused; otherwise
  // it passes.
  const size_t need = kAbilityLevelCap + 1;
  if (values.size() < need) {
    c.fail(field, fmt::format("needs an entry for every level 0 to {} ({}), has {}", kAbilityLevelCap, need, values.size()));
    return;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    std::string f = fmt::format("{}[{}]", field, i);
    if (strict) c.above(f, values[i], min);
    else c.atLeast(f, values[i], min);
  }
}

void checkProps(std::vector<ConfigIssue>& out, const DaoJuConfig& d) {
  AssetCheck c(out, "DaoJuConfig/DaoJu");
  // The last two arguments give the bound and whether the bound itself is refused: "0, true" asks
  // for values above 0, "1, false" for values of 1 or more. The TMPLEVEsGard lists may hold 0.
  perLevel(c, "yiSu.TMPLEVEs", d.yiSu.TMPLEVEs, 0, true);
  perLevel(c, "kanshufanwei.TMPLEVEs", d.kanshufanwei.TMPLEVEs, 0, true);
  perLevel(c, "kanshupinlv.TMPLEVEs", d.kanshupinlv.TMPLEVEs, 0, true);
  perLevel(c, "yiSu.TMPLEVEsGard", d.yiSu.TMPLEVEsGard, 0, false);
  perLevel(c, "kanshufanwei.TMPLEVEsGard", d.kanshufanwei.TMPLEVEsGard, 0, false);
  perLevel(c, "kanshupinlv.TMPLEVEsGard", d.kanshupinlv.TMPLEVEsGard, 0, false);

  perLevel(c, "WuYun.TimeToDown", d.WuYun.TimeToDown, 0, true);
  perLevel(c, "WuYun.TimeToYun", d.WuYun.TimeToYun, 0, true);
  perLevel(c, "WuYun.CanDis", d.WuYun.CanDis, 1, false);
  perLevel(c, "WuYun.TMPLEVEsGard", d.WuYun.TMPLEVEsGard, 0, false);
  // The fields ending in AI, and AITimeToDown, hold one value instead of a list per level, so they
  // go straight to the asset-level checks.
  c.above("WuYun.AITimeToDown", d.WuYun.AITimeToDown, 0);
  c.atLeast("WuYun.CanDisAI", d.WuYun.CanDisAI, 1);
  c.above("WuYun.TimeToYunAI", d.WuYun.TimeToYunAI, 0);

  perLevel(c, "yanwudan.TimeToPlay", d.yanwudan.TimeToPlay, 0, true);
  perLevel(c, "yanwudan.TMPLEVEsGard", d.yanwudan.TMPLEVEsGard, 0, false);
  c.above("yanwudan.TimeToPlayAI", d.yanwudan.TimeToPlayAI, 0);

  perLevel(c, "Dao_D.TimeToPlay", d.Dao_D.TimeToPlay, 0, true);
  perLevel(c, "Dao_D.tmpGoTreeCanShowss", d.Dao_D.tmpGoTreeCanShowss, 1, false);
  perLevel(c, "Dao_D.TMPLEVEsGard", d.Dao_D.TMPLEVEsGard, 0, false);
  c.above("Dao_D.TimeToPlayAI", d.Dao_D.TimeToPlayAI, 0);
  c.atLeast("Dao_D.tmpGoTreeCanShowssAI", d.Dao_D.tmpGoTreeCanShowssAI, 1);

  perLevel(c, "mugun.TimeToPlay", d.mugun.TimeToPlay, 0, true);
  perLevel(c, "mugun.TimeToXuanYun", d.mugun.TimeToXuanYun, 0, true);
  perLevel(c, "mugun.TMPLEVEsGard", d.mugun.TMPLEVEsGard, 0, false);
  c.above("mugun.TimeToPlayAI", d.mugun.TimeToPlayAI, 0);
  c.above("mugun.TimeToXuanYunAI", d.mugun.TimeToXuanYunAI, 0);

  perLevel(c, "zhadan.TimeToPlay", d.zhadan.TimeToPlay, 1, false);  // a fuse below 1 never goes off
  perLevel(c, "zhadan.CanDis", d.zhadan.CanDis, 0, true);
  perLevel(c, "zhadan.TimeToXuanYun", d.zhadan.TimeToXuanYun, 0, true);
  perLevel(c, "zhadan.TMPLEVEsGard", d.zhadan.TMPLEVEsGard, 0, false);
  c.above("zhadan.TimeToXuanYunAI", d.zhadan.TimeToXuanYunAI, 0);

  struct Template {
    std::string_view field;
    // Refers to the string inside the config being checked, so nothing is copied; the pairs live
    // just as long as the loop.
    const std::string& value;
  };
  for (const Template& t : {Template{"WuYun.WuYunss", d.WuYun.WuYunss}, Template{"yanwudan.Yanwudan", d.yanwudan.Yanwudan},
                            Template{"Dao_D.DaoWuTi", d.Dao_D.DaoWuTi}, Template{"mugun.MuGunMoxing", d.mugun.MuGunMoxing},
                            Template{"zhadan.ZhaDanFBX", d.zhadan.ZhaDanFBX}})
    if (t.value.empty()) c.fail(t.field, "the prop's template is not set");
}

// The three kinds of entry name their id and price differently, so the caller passes two small
// functions that read them. This keeps the rule that skin id n sits at index n - 1 in one place
// for characters, trains and axes.
template <class Entry, class IdOf, class PriceOf>
void checkSkins(AssetCheck& c, std::string_view field, const std::vector<Entry>& entries, IdOf id, PriceOf price) {
  if (entries.size() < static_cast<size_t>(kSkinsPerKind))
    c.fail(field, fmt::format("skin ids 1 to {} each need an entry, has {}", kSkinsPerKind, entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    if (id(entries[i]) != static_cast<int>(i) + 1)
      c.fail(fmt::format("{}[{}]", field, i), fmt::format("skin id n sits at index n - 1; must be {}, is {}", i + 1, id(entries[i])));
    // A price of 0 is allowed. Prices are reported under the entry's index, since the name of the
    // price field differs between the kinds.
    c.atLeast(fmt::format("{}[{}]", field, i), price(entries[i]), 0);
  }
}

void checkSkinAsset(std::vector<ConfigIssue>& out, const PiFuConfig& p) {
  AssetCheck c(out, "PifuConfig/PiFu");
  checkSkins(c, "PlayerFbx", p.PlayerFbx, [](const PlayerFbx& e) { return e.PlayerID; },
             [](const PlayerFbx& e) { return e.PlayerMoney; });
  checkSkins(c, "TrainFbx", p.TrainFbx, [](const TrainFbx& e) { return e.TrainID; },
             [](const TrainFbx& e) { return e.TrainMoney; });
  checkSkins(c, "WuQiFbx", p.WuQiFbx, [](const WuQiFbx& e) { return e.WuQiID; },
             [](const WuQiFbx& e) { return e.WuQiMoney; });
  // The model checks are kept apart from checkSkins because each kind has its own template fields:
  // one for a character, two for a train and one for an axe.
  for (size_t i = 0; i < p.PlayerFbx.size(); ++i)
    if (p.PlayerFbx[i].PlayingPlayerFBX.empty()) c.fail(fmt::format("PlayerFbx[{}].PlayingPlayerFBX", i), "the match's character model is not set");
  for (size_t i = 0; i < p.TrainFbx.size(); ++i) {
    const TrainFbx& t = p.TrainFbx[i];
    if (t.PlayingTrainHandFBX.empty()) c.fail(fmt::format("TrainFbx[{}].PlayingTrainHandFBX", i), "the train's head model is not set");
    if (t.PlayingTrainBoxFBX.empty()) c.fail(fmt::format("TrainFbx[{}].PlayingTrainBoxFBX", i), "the train's carriage model is not set");
    c.atLeast(fmt::format("TrainFbx[{}].TrainJianGe1", i), t.TrainJianGe1, 1);
    c.atLeast(fmt::format("TrainFbx[{}].TrainJianGe2", i), t.TrainJianGe2, 1);
  }
  for (size_t i = 0; i < p.WuQiFbx.size(); ++i)
    if (p.WuQiFbx[i].TMppIfU.empty()) c.fail(fmt::format("WuQiFbx[{}].TMppIfU", i), "the axe model is not set");
}

void checkGlobals(std::vector<ConfigIssue>& out, const ConfigSet& s) {
  const AllOutDataConfig& g = s.tmpALLDataTOConfig;
  AssetCheck c(out, "Release/DataToAll");
  // An empty list is a problem of its own, as the loop after it would find nothing to complain
  // about.
  if (g.TimeOutNpc.empty()) c.fail("TimeOutNpc", "one entry is drawn for every passenger; the list is empty");
  for (size_t i = 0; i < g.TimeOutNpc.size(); ++i) c.above(fmt::format("TimeOutNpc[{}]", i), g.TimeOutNpc[i], 0);
  c.above("SpeedToNpc", g.SpeedToNpc, 0);
  c.above("SpeedToNpc2", g.SpeedToNpc2, 0);
  c.above("SpeedToXiaoTou", g.SpeedToXiaoTou, 0);
  c.atLeast("TimeOutNumberOne", g.TimeOutNumberOne, 1);
  c.atLeast("TimeOutNumberTwo", g.TimeOutNumberTwo, 1);
  // Judges GameLevel exactly as stored. validate() clamps its own copy for the facility checks, so
  // this is the place where a value out of range gets reported.
  if (g.GameLevel < 1 || g.GameLevel > kFacilityLevelCap)
    c.fail("GameLevel", fmt::format("the facility cap must be 1 to {} (the save data stops at {}), is {}", kFacilityLevelCap, kFacilityLevelCap, g.GameLevel));
  if (g.Money.empty()) c.fail("Money", "the coin template is not set");
  c.above("Speed", g.Speed, 0);
  // The size is tested first because the next condition reads both entries. The upper end is
  // excluded, so {3, 3} holds no count and fails, while {3, 4} passes and gives just 3.
  if (g.NpcDaoZhanNumber.size() != 2)
    c.fail("NpcDaoZhanNumber", fmt::format("needs two values [from, to), has {}", g.NpcDaoZhanNumber.size()));
  else if (g.NpcDaoZhanNumber[0] < 0 || g.NpcDaoZhanNumber[0] >= g.NpcDaoZhanNumber[1])
    c.fail("NpcDaoZhanNumber", fmt::format("a count is drawn from [{}, {}), which must hold at least one value from 0 up", g.NpcDaoZhanNumber[0], g.NpcDaoZhanNumber[1]));
  c.atLeast("ShowXiaoTouTime", g.ShowXiaoTouTime, 0);
  c.above("GetMoney", g.GetMoney, 0);
  c.above("scaleFactor", g.scaleFactor, 0);
  c.above("CanPlayFloat", g.CanPlayFloat, 0);
  c.atLeast("LoadTime", g.LoadTime, 1);
  c.atLeast("RenWuNumber", g.RenWuNumber, 0);
  // max() turns a negative number into 0 before the cast to size_t, where it would become huge and
  // look like a pool that is too small. Drawing 5 tasks from a pool of 4 fails; a pool of 5 is
  // enough.
  if (static_cast<size_t>(std::max(0, g.RenWuNumber)) > s.tmpRenWu1.dataArray.size())
    c.fail("RenWuNumber", fmt::format("{} distinct daily tasks are drawn each day, the pool Release/RenWu1 has {}", g.RenWuNumber, s.tmpRenWu1.dataArray.size()));
}

void checkTemplates(std::vector<ConfigIssue>& out, const AllPeoPleConfig& n) {
  AssetCheck c(out, kNpcAssetPath);
  if (n.tmpALLNpcToChangKe.empty()) c.fail("tmpALLNpcToChangKe", "one is drawn for every passenger; the list is empty");
  if (n.tmpALLNpcToJianPiao.size() < 3) c.fail("tmpALLNpcToJianPiao", fmt::format("one per hall stage 1 to 3, has {}", n.tmpALLNpcToJianPiao.size()));
}

}  // namespace

// Runs the checks one after another and returns what they found; an empty list means no rule was
// broken. One failing asset does not hold back the others, and the call order below is the order
// in which the issues appear.
std::vector<ConfigIssue> validate(const ConfigSet& s) {
  std::vector<ConfigIssue> out;
  // The clamp lets the facility checks work with a usable cap even when GameLevel is wrong.
  // Without it a value of 100000 would fill the report with missing levels; a negative one becomes
  // 0, for which just the level 0 row is required.
  const int cap = std::clamp(s.tmpALLDataTOConfig.GameLevel, 0, kFacilityLevelCap);
  // A plain pointer, null when the hall's templates are not loaded; it points into s and is used
  // within this call.
  const auto* npc = s.tmpNPCConfig ? &*s.tmpNPCConfig : nullptr;
  // Without the hall's templates the three clerk tiers of every shop stand in for them.
  auto clerks = [&](AllPeoPleConfig::Templates AllPeoPleConfig::*list, std::string_view name) {
    // The pointer to member selects which template list to count, so one lambda serves the five
    // shops and the security check. The path and list name go along for the messages.
    return npc ? Clerks{((*npc).*list).size(), fmt::format("{} {}", kNpcAssetPath, name)} : Clerks{3, "the three clerk tiers"};
  };

  checkGlobals(out, s);
  checkShop(out, "Release/KFC", s.tmpShowKFC.dataArray, cap);
  checkShop(out, "Release/CoffeeShop", s.tmpShowCoffee.dataArray, cap);
  checkShop(out, "Release/CSB", s.tmpShowCp.dataArray, cap);
  checkShop(out, "Release/XiaoMaiDian", s.tmpShowXiaoMaiDian.dataArray, cap);
  checkShop(out, "Release/TeChanDian", s.tmpShowTeChanDian.dataArray, cap);
  checkStaff(out, "Release/KFCPeo", s.tmpShowKFCPeo.dataArray, cap, clerks(&AllPeoPleConfig::tmpALLNpcTokfc, "tmpALLNpcTokfc"));
  checkStaff(out, "Release/CoffeePeopLe", s.tmpShowCoffeePeo.dataArray, cap, clerks(&AllPeoPleConfig::tmpALLNpcToCoffee, "tmpALLNpcToCoffee"));
  checkStaff(out, "Release/CSBPeoPle", s.tmpShowCPPeo.dataArray, cap, clerks(&AllPeoPleConfig::tmpChaPuDianYuan, "tmpChaPuDianYuan"));
  checkStaff(out, "Release/XiaoMaiDianPeoPle", s.tmpShowXiaoMaiDianPeo.dataArray, cap, clerks(&AllPeoPleConfig::tmpXmdDianYuan, "tmpXmdDianYuan"));
  checkStaff(out, "Release/TeChanDianPeoPle", s.tmpShowTeChanDianPeo.dataArray, cap, clerks(&AllPeoPleConfig::tmpTeChanDianDianYuan, "tmpTeChanDianDianYuan"));
  checkSecurity(out, s.tmpAnJianData.dataArray, cap, clerks(&AllPeoPleConfig::tmpALLAnJianPeo, "tmpALLAnJianPeo"));
  checkAtm(out, s.tmpATMData.dataArray, cap);
  // Six is the number of templates three windows need, so without the hall's templates the clerk
  // check cannot fail.
  checkTicketOffice(out, s.tmpShowPiaoConfig.dataArray, cap, npc ? npc->tmpALLShouPiaoPeo.size() : size_t{6});

  checkItems(out, s.tmpShowWP.dataArray);
  // Built once and handed to the task, sign-in and ad-event checks, which look up each reward id
  // in it.
  const std::set<int32_t> items = itemIds(s);
  checkTasks(out, "Release/RenWu1", s.tmpRenWu1.dataArray, items);
  checkTasks(out, "Release/RenWu2", s.tmpRenWu2.dataArray, items);
  checkTasks(out, "Release/RenWu3", s.tmpRenWu3.dataArray, items);
  checkSignIn(out, s.tmpShowQD.dataArray, items);
  checkAdEvents(out, s.tmpShowGG.dataArray, items);
  checkTutorial(out, s.tmpXSYD.dataArray);

  checkLevelsAndCities(out, s);
  checkFragmentCosts(out, s.tmpShowJSSJ.dataArray);
  checkProps(out, s.tmpDaoJuConfig);
  checkSkinAsset(out, s.tmpPiFuConfig);
  // checkTemplates has nothing to examine without the hall's templates, and their absence is not a
  // problem in itself.
  if (npc) checkTemplates(out, *npc);
  return out;
}

// Returns quietly when nothing was found. Otherwise the exception takes over the list, so a caller
// can show the full text or go through the separate issues.
void validateOrThrow(const ConfigSet& s) {
  auto issues = validate(s);
  if (!issues.empty()) throw ConfigValidationError(std::move(issues));
}

}  // namespace config
