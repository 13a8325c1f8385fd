#include "core/HuoAllData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/Define.h"
#include "core/GameMain.h"
#include "core/HallScreen.h"
#include "core/SaveDataFacts.h"
#include "core/StoredTime.h"
#include "core/config/lookups.h"
#include "engine/log.h"
#include "framework/ui_mgr.h"
#include "engine/prefs_store.h"
#include "engine/world.h"

namespace {

// --- The store ---

engine::PrefsStore* store() {
  engine::World* world = engine::World::current();
  return world ? world->prefs() : nullptr;
}

void warnOnce(const std::string& what, const std::string& text);

// A key's text, and its handle in the store it was last read or written in: the getters run every
// frame, and a handle finds the value without hashing the text. Looked up again in another store
// (each world of a test can have its own).
struct SaveKey {
  std::string text;
  mutable uint64_t storeId = 0;
  mutable engine::PrefsStore::Handle handle;

  operator const std::string&() const { return text; }  // NOLINT: the text wherever one is asked for
  engine::PrefsStore::Handle in(engine::PrefsStore& s) const {
    if (storeId != s.id()) {
      handle = s.handle(text);
      storeId = s.id();
    }
    return handle;
  }
};

// A number where text was saved reads as that number when the text is one (clamped to the
// number's type), else as missing; either way with one warning.
std::optional<int32_t> storedInt(const SaveKey& key) {
  engine::PrefsStore* s = store();
  if (!s) return std::nullopt;
  const engine::PrefsStore::Value* value = s->find(key.in(*s));
  if (!value) return std::nullopt;
  if (const int32_t* i = std::get_if<int32_t>(value)) return *i;
  const std::string& text = std::get<std::string>(*value);
  int64_t number = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, number);
  if (ec == std::errc::result_out_of_range) number = text.starts_with('-') ? INT64_MIN : INT64_MAX;
  const bool isNumber = !text.empty() && at == end && ec != std::errc::invalid_argument;
  std::optional<int32_t> read;
  if (isNumber)
    read = static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
  warnOnce(key.text + " (text)", fmt::format("save data: '{}' holds the text \"{}\" where a number belongs; read as {}", key.text,
                            text.substr(0, 40), read ? std::to_string(*read) : "missing"));
  return read;
}

std::optional<std::string> storedString(const SaveKey& key) {
  engine::PrefsStore* s = store();
  if (!s) return std::nullopt;
  const engine::PrefsStore::Value* value = s->find(key.in(*s));
  if (!value) return std::nullopt;
  if (const std::string* text = std::get_if<std::string>(value)) return *text;
  return std::nullopt;
}

bool has(const SaveKey& key) { return storedInt(key).has_value(); }

// What play can produce for a saved value. A save edited by hand or damaged can hold anything;
// such a value reads as the nearest one inside, with one warning per key and world, so nothing
// downstream sees a negative balance, a level without a table row or a sum that overflows.
struct Range {
  int32_t lo = std::numeric_limits<int32_t>::min();
  int32_t hi = std::numeric_limits<int32_t>::max();
};
constexpr Range kAnyValue{};
constexpr Range kAmount{0, std::numeric_limits<int32_t>::max()};  // currencies, stock, counters
constexpr Range kState{-1, 1};                                     // not offered / offered / claimed

struct OutOfRangeWarnings {
  explicit OutOfRangeWarnings(engine::World&) {}
  std::set<std::string, std::less<>> warned;
};

// `what` names the key and the kind of trouble: one warning for each.
void warnOnce(const std::string& what, const std::string& text) {
  engine::World* world = engine::World::current();
  if (!world || world->service<OutOfRangeWarnings>().warned.insert(what).second) engine::log::warning(text);
}

void warnOutOfRange(const std::string& key, int32_t value, Range r, int32_t readAs) {
  warnOnce(key, fmt::format("save data: '{}' holds {}, outside what play can produce ({} to {}); read as {}", key,
                            value, r.lo, r.hi, readAs));
}

int32_t inRange(const std::string& key, int32_t value, Range r) {
  if (value >= r.lo && value <= r.hi) return value;
  const int32_t nearest = value < r.lo ? r.lo : r.hi;
  warnOutOfRange(key, value, r, nearest);
  return nearest;
}

// The getter's view: the stored value (inside its range), or the key's missing value.
int32_t readInt(const SaveKey& key, int32_t missing, Range r = kAnyValue) {
  auto v = storedInt(key);
  return v ? inRange(key, *v, r) : missing;
}

engine::PrefsStore* writable(const std::string& key) {
  engine::PrefsStore* s = store();
  if (!s) engine::log::error(fmt::format("save data: no preferences store, '{}' is not saved", key));
  return s;
}

void writeInt(const SaveKey& key, int32_t value) {
  if (auto* s = writable(key)) s->setInt(key.in(*s), value);
}

void writeString(const SaveKey& key, const std::string& value) {
  if (auto* s = writable(key)) s->setString(key.in(*s), value);
}

void erase(const SaveKey& key) {
  if (auto* s = store()) s->deleteKey(key);
}

int32_t saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A change function's addition: a missing key counts as 0, a stored value outside its range as
// the nearest value inside.
int32_t addTo(const SaveKey& key, int64_t amount, Range r = kAnyValue) {
  int32_t sum = saturate(int64_t{readInt(key, 0, r)} + amount);
  writeInt(key, sum);
  return sum;
}

// The key of an indexed family ("L_StartRenWU_ID_" and 12 make "L_StartRenWU_ID_12"), made once
// per prefix and index and kept: the task dots and the shops read these every few seconds. The
// prefixes are the constants below, told apart by their address.
const SaveKey& indexed(std::string_view prefix, int index) {
  constexpr int kKept = 64;  // indexes beyond any family's size are made each time
  struct Family {
    std::string_view prefix;
    std::vector<SaveKey> keys;
  };
  static std::vector<Family> families;
  if (index < 0 || index >= kKept) {
    static SaveKey made;
    made.text = fmt::format("{}{}", prefix, index);
    made.storeId = 0;
    return made;
  }
  auto family = std::find_if(families.begin(), families.end(), [&](const Family& f) {
    return f.prefix.data() == prefix.data() && f.prefix.size() == prefix.size();
  });
  // Every slot is made with the family, so a key handed out never moves.
  if (family == families.end()) family = families.insert(families.end(), Family{prefix, std::vector<SaveKey>(kKept)});
  SaveKey& k = family->keys[static_cast<size_t>(index)];
  if (k.text.empty()) k.text = fmt::format("{}{}", prefix, index);
  return k;
}


// --- What the save data tells the layers above it, and the panels it opens ---

// The world's facts; none without a world (a change then only saves).
SaveDataFacts* facts() {
  engine::World* world = engine::World::current();
  return world ? &world->service<SaveDataFacts>() : nullptr;
}

void balanceChanged(CounterKind kind, int delta, bool quiet) {
  if (SaveDataFacts* f = facts()) f->balanceChanged.publish(kind, delta, quiet);
}
void featureUnlocked(FeatureButton button) {
  if (SaveDataFacts* f = facts()) f->featureUnlocked.publish(button);
}
void visitorDue(SpecialVisitor visitor) {
  if (SaveDataFacts* f = facts()) f->visitorDue.publish(visitor);
}
void tasksChanged() {
  if (SaveDataFacts* f = facts()) f->tasksChanged.publish();
}
// A task counter moved by `step` to `value`; a fall is no rise, so the goals look again in full.
void taskCounted(int type, int value, int64_t step) {
  if (step < 0)
    tasksChanged();
  else if (SaveDataFacts* f = facts())
    f->taskCounterRose.publish(type, value);
}
void fragmentsChanged() {
  if (SaveDataFacts* f = facts()) f->fragmentsChanged.publish();
}
void drawsChanged() {
  if (SaveDataFacts* f = facts()) f->drawsChanged.publish();
}
void signInTimeChanged() {
  if (SaveDataFacts* f = facts()) f->signInTimeChanged.publish();
}

// The composition root of the current world; none for a save opened on its own (no panel opens).
GameMain* root() {
  engine::World* world = engine::World::current();
  return world && GameMain::Ins && &GameMain::Ins->world() == world ? GameMain::Ins : nullptr;
}

// Opens the panel at the path, showing it again if it is open already.
void openPanel(std::string_view path) {
  if (GameMain* gm = root(); gm && gm->UIMgr) gm->UIMgr->CreateUIByPath(std::string(path), true);
}

bool hudShown() {
  engine::World* world = engine::World::current();
  return world && world->service<HallScreen>().hudShown;
}

std::string localNowText() {
  engine::World* world = engine::World::current();
  auto now = world && world->sources().now ? world->sources().now() : std::chrono::system_clock::now();
  return StoredTime::format(now);
}

// --- Keys ---

constexpr std::string_view kLaunch = "PlayerGoCanSee";
constexpr std::string_view kGold = "M_ShowGard_";
constexpr std::string_view kWood = "M_ShowWood_";
constexpr std::string_view kDiamonds = "M_ShowZuanShi_";
constexpr std::string_view kTickets = "M_ShowChePiao_";
constexpr std::string_view kFragments = "M_ShowSuiPian_";
constexpr std::string_view kAtmGold = "R_ShowATMGold_";
constexpr std::string_view kSpecialtyStock = "T_ShowTeChanNumber_";
constexpr std::string_view kHallStage = "A_DaTingLevesGo_";
constexpr std::string_view kLevel = "LevesGo_";
constexpr std::string_view kLevelShown = "LevesGos_";
constexpr std::string_view kPropCap = "DaoJu";
constexpr std::string_view kPlayerSkin = "ShowPlayer_";
constexpr std::string_view kPlayerSkinChosen = "ShowPlayerPiFu_";
constexpr std::string_view kTrainSkin = "ShowTarin_";
constexpr std::string_view kTrainSkinChosen = "ShowTarinPIfU_";
constexpr std::string_view kAxeSkin = "ShowWuqi_";
constexpr std::string_view kAxeSkinChosen = "ShowWuQiPIfU_";
constexpr std::string_view kSignInDays = "Q_ShowQDDay_";
constexpr std::string_view kSignInDay = "Q_ShowQDDay_ID_";
constexpr std::string_view kSignInTime = "EndTime_";
constexpr std::string_view kSpins = "C_ShowChouJiangNumber_";
constexpr std::string_view kTask = "L_StartRenWU_ID_";
constexpr std::string_view kAchievement = "L_StartChengJiu_ID_";
constexpr std::string_view kDaily = "L_StartOneDayRenWU_ID_";
constexpr std::string_view kDailyList = "L_StartOneDayRenWu_AllID";
constexpr std::string_view kTaskResetTime = "RenWuTime_";
constexpr std::string_view kCounter = "D_StartRenwu";
constexpr std::string_view kComic = "X_StartManHua";
constexpr std::string_view kTutorial = "X_StartXinShou1";
constexpr std::string_view kLastSeen = "EndTime2_";
constexpr std::string_view kCountdownHours = "T_TimeOne";
constexpr std::string_view kCountdownMinutes = "T_TimeOne2";
constexpr std::string_view kCountdownSeconds = "T_TimeOne3";

// A key's text, made once per constant and kept (a key longer than a short string would
// otherwise be allocated on every read).
const SaveKey& key(std::string_view k) {
  static std::unordered_map<const char*, SaveKey> made;
  auto it = made.find(k.data());
  if (it == made.end() || it->second.text != k) it = made.insert_or_assign(k.data(), SaveKey{std::string(k), 0, {}}).first;
  return it->second;
}

// The game's sizes are the configuration's.
constexpr int kLevelCap = config::kFacilityLevelCap;
constexpr int kLastLevel = config::kMiniGameLevels;
constexpr int kTopHallStage = 3;
constexpr int kSkinSlots = config::kSkinsPerKind;
constexpr int kSpecialties = config::kSpecialtyGoods;
constexpr int kTutorialSteps = 7;
constexpr int kSignInCycle = config::kSignInDays;
constexpr int kSpinsPerDay = 3;

constexpr Range kHallStages{1, kTopHallStage};
constexpr Range kAbilityLevels{0, config::kAbilityLevelCap};
constexpr Range kOwned{0, 1};
constexpr Range kSignInDaysRange{0, kSignInCycle};
constexpr Range kSpinsToday{0, kSpinsPerDay};
constexpr Range kHours{0, 24};
constexpr Range kSixty{0, 59};

// The highest level a table has a row for; -1 for an empty table.
template <class Table>
int topRow(const Table& table) {
  int top = -1;
  for (const auto& row : table.dataArray) top = std::max<int>(top, row.Level);
  return top;
}

// A facility level and the task counter its raise marks (0: none).
struct FacilityLevel {
  std::string_view key;
  int counter;
  // The ATM, security and ticket office reach level 1 by themselves, which counts nothing.
  bool countsFromLevelOne;
  // The highest level of its table in the loaded configuration (null: it has no table).
  int (*tableTop)(const config::ConfigSet&) = nullptr;
};

constexpr FacilityLevel kAtm{"R_ShowATMLevel_", 31, true, [](const config::ConfigSet& c) { return topRow(c.tmpATMData); }};
constexpr FacilityLevel kSecurity{"R_ShowAnJianLevel_", 30, true,
                                  [](const config::ConfigSet& c) { return topRow(c.tmpAnJianData); }};
constexpr FacilityLevel kTicketOffice{"R_ShowShouPiaoLevel_", 29, true,
                                      [](const config::ConfigSet& c) { return topRow(c.tmpShowPiaoConfig); }};
constexpr FacilityLevel kTicketGate{"R_ShowJianPiaoLevel_", 32, false};
constexpr FacilityLevel kFastFood{"R_ShowKFCLevel_", 21, false, [](const config::ConfigSet& c) { return topRow(c.tmpShowKFC); }};
constexpr FacilityLevel kFastFoodStaff{"R_ShowKFCPeoLevel_", 22, false,
                                       [](const config::ConfigSet& c) { return topRow(c.tmpShowKFCPeo); }};
constexpr FacilityLevel kTea{"R_ShowChaPuLevel_", 23, false, [](const config::ConfigSet& c) { return topRow(c.tmpShowCp); }};
constexpr FacilityLevel kTeaStaff{"R_ShowChaPuPeoLevel_", 24, false,
                                  [](const config::ConfigSet& c) { return topRow(c.tmpShowCPPeo); }};
constexpr FacilityLevel kSnack{"R_ShowXMDPuLevel_", 25, false,
                               [](const config::ConfigSet& c) { return topRow(c.tmpShowXiaoMaiDian); }};
constexpr FacilityLevel kSnackStaff{"R_ShowXMDPeoLevel_", 26, false,
                                    [](const config::ConfigSet& c) { return topRow(c.tmpShowXiaoMaiDianPeo); }};
constexpr FacilityLevel kCoffee{"R_ShowCoffeeLevel_", 27, false,
                                [](const config::ConfigSet& c) { return topRow(c.tmpShowCoffee); }};
constexpr FacilityLevel kCoffeeStaff{"R_ShowCoffeePeoLevel_", 28, false,
                                     [](const config::ConfigSet& c) { return topRow(c.tmpShowCoffeePeo); }};
constexpr FacilityLevel kSpecialty{"R_ShowTeChanDianLevel_", 0, false,
                                   [](const config::ConfigSet& c) { return topRow(c.tmpShowTeChanDian); }};
constexpr FacilityLevel kSpecialtyStaff{"R_ShowTeChanDianPeoLevel_", 0, false,
                                        [](const config::ConfigSet& c) { return topRow(c.tmpShowTeChanDianPeo); }};

// Levels run from 0 to the cap, and no further than the last row of the facility's table.
Range levelRange(const FacilityLevel& f) {
  int top = kLevelCap;
  if (f.tableTop && GameMain::Ins && GameMain::Ins->configLoaded)
    if (int rows = f.tableTop(*GameMain::Ins); rows >= 0) top = std::min(top, rows);
  return {0, top};
}

int showLevel(const FacilityLevel& f) { return readInt(key(f.key), 0, levelRange(f)); }

// Returns the new level, or nullopt at the cap.
std::optional<int> raise(const FacilityLevel& f) {
  const int level = showLevel(f);
  if (level >= levelRange(f).hi) return std::nullopt;
  if (f.counter && (!f.countsFromLevelOne || level > 0)) HuoAllData::ChangeRenwu19_33(f.counter, 0);
  writeInt(key(f.key), level + 1);
  tasksChanged();
  return level + 1;
}

// Upgrade timers, named after their getters.
constexpr std::string_view kFastFoodTimer = "R_ShowKFCLevel_ADD_";
constexpr std::string_view kFastFoodStaffTimer = "R_ShowKFCPeoLevel_ADD_";
constexpr std::string_view kTeaTimer = "R_ShowChaPuADDLevel_ADD_";
constexpr std::string_view kTeaStaffTimer = "R_ShowChaPuPeoADDLevel_ADD_";
constexpr std::string_view kSnackTimer = "R_ShowXMDADDLevel_ADD_";
constexpr std::string_view kSnackStaffTimer = "R_ShowXMDPeoADDLevel_ADD_";
constexpr std::string_view kCoffeeTimer = "R_ShowCoffeeADDLevel_ADD_";
constexpr std::string_view kCoffeeStaffTimer = "R_ShowCofffeePeoADDLevel_ADD_";  // three f's, as saved
constexpr std::string_view kSpecialtyTimer = "R_ShowTeChanDianADDLevel_ADD_";
constexpr std::string_view kSpecialtyStaffTimer = "R_ShowTeChanDianPeoADDLevel_ADD_";

// Ability and prop levels.
constexpr std::string_view kMoveSpeed = "StartYISULevel_";
constexpr std::string_view kChopRange = "ShowTreelevel_";
constexpr std::string_view kChopSpeed = "StartKanshuSuDuLevel_";
constexpr std::string_view kSmokeBomb = "D_StartYanWuLevel";
constexpr std::string_view kKnife = "D_StartDaoLevel";
constexpr std::string_view kStick = "D_StartMuBangLevel";
constexpr std::string_view kDarkCloud = "D_StartWuYunLevel";
constexpr std::string_view kBomb = "D_ShowBoolLevel";

// Fragment kinds.
constexpr std::string_view kCharacterFragments = "P_ShowjueseSui_";
constexpr std::string_view kBasicFragments = "P_PjinengSui_";
constexpr std::string_view kAdvancedFragments = "P_GjinengSui_";

// An ability's or prop's level, and fragments of a kind: what the fragment upgrades are priced by.
void saveUpgradeLevel(std::string_view k, int level) {
  writeInt(key(k), level);
  fragmentsChanged();
}
void addFragments(std::string_view k, int n) {
  addTo(key(k), n, kAmount);
  fragmentsChanged();
}

void startSkins(std::string_view prefix, int slots) {
  for (int id = 1; id <= slots; ++id) writeInt(indexed(prefix, id), id == 1 ? 1 : 0);
}

// Task-state families ("not offered" when missing; a change needs the task to be offered).
int showTaskState(std::string_view prefix, int id) { return readInt(indexed(prefix, id), -1, kState); }
void changeTaskState(std::string_view prefix, int id, int state) {
  if (!has(indexed(prefix, id))) return;
  writeInt(indexed(prefix, id), state);
  tasksChanged();
}
void startTaskState(std::string_view prefix, int id) {
  writeInt(indexed(prefix, id), 0);
  tasksChanged();
}

// --- The first run ---

void writeFirstRunDefaults() {
  writeInt(key(kLaunch), 0);
  const std::string now = localNowText();
  writeString(key(kSignInTime), now);
  signInTimeChanged();
  writeString(key(kTaskResetTime), now);
  HuoAllData::AllStartRenWuNumber();
  HuoAllData::StartChouJiangNumber();
  HuoAllData::StartAllLevel();
  writeInt(key(kLevel), 1);
  writeInt(key(kLevelShown), 1);
  HuoAllData::StartShowPlayer(kSkinSlots);
  HuoAllData::StartAll();
  writeInt(key(kChopRange), 0);
  writeInt(key(kMoveSpeed), 0);
  writeInt(key(kChopSpeed), 0);
  writeInt(key(kPropCap), 10);
  writeInt(key(kPlayerSkinChosen), 1);
  writeInt(key(kDarkCloud), 0);
  writeInt(key(kSmokeBomb), 0);
  writeInt(key(kKnife), 0);
  writeInt(key(kStick), 0);
  writeInt(key(kBomb), 0);
  writeInt(key(kTrainSkinChosen), 1);
  HuoAllData::StartShowTarin(kSkinSlots);
  HuoAllData::StartShowWuQi(kSkinSlots);
  writeInt(key(kAxeSkinChosen), 1);
  HuoAllData::TimeOneShowStart(24);
  HuoAllData::TimeOneShowStart2(0);
  HuoAllData::TimeOneShowStart3(0);
  HuoAllData::StartAllSuiPian();
  writeInt(key(kHallStage), 1);
  writeInt(key(kSignInDays), 0);
  for (int day = 1; day <= kSignInCycle; ++day) writeInt(indexed(kSignInDay, day), 0);
  HuoAllData::StartXinShou();
}

}  // namespace

HuoAllData::RoutineChanges::RoutineChanges() : store_(store()) {
  if (store_) store_->beginRoutine();
}

HuoAllData::RoutineChanges::~RoutineChanges() {
  if (store_) store_->endRoutine();
}

// --- Launch and currencies ---

int HuoAllData::GoCanSeeOne() {
  engine::PrefsStore* s = store();
  if (!s) {
    engine::log::error("save data: no preferences store; the launch is not counted");
    return 0;
  }
  // Any value under the counter, even a damaged one, means this save has been launched before.
  if (s->hasKey(key(kLaunch))) {
    GetCanShowXinShow();
    return addTo(key(kLaunch), 1, kAmount);
  }
  // A store just carried over from a damaged file lost the counter with the page that held it;
  // the rows that were saved are this player's progress, never a reason to start again.
  if (const auto& recovered = s->recovery(); recovered && s->size() > 0) {
    engine::log::warning(fmt::format("save data: the launch counter was lost with the damaged part of {}; "
                                     "keeping the {} keys that were saved and counting this as a later launch",
                                     recovered->damagedCopy.string(), s->size()));
    GetCanShowXinShow();
    writeInt(key(kLaunch), 1);
    return 1;
  }
  // Everything below lands in the frame's one commit with the counter, so a launch that dies
  // before that commit leaves the store as it was and the next launch runs the first run again.
  if (size_t left = s->size(); left > 0)
    engine::log::warning(fmt::format("save data: no launch counter in {}; clearing its {} keys",
                                     s->file().empty() ? "the in-memory store" : s->file().string(), left));
  s->deleteAll();
  engine::log::info("首次运行");
  writeFirstRunDefaults();
  return readInt(key(kLaunch), 0);
}

int HuoAllData::ShowGard() { return readInt(key(kGold), -1, kAmount); }
int HuoAllData::ShowWood() { return readInt(key(kWood), -1, kAmount); }
int HuoAllData::ShowZuanShi() { return readInt(key(kDiamonds), -1, kAmount); }
int HuoAllData::ShowChePiao() {
  // Gains count a missing total as 0, so the total does too (not -1, one short of every gain).
  if (!storedInt(key(kTickets)) && store() && !store()->hasKey(key(kTickets)))
    warnOnce(key(kTickets).text + " (missing)", fmt::format("save data: '{}' is missing; read as 0", key(kTickets).text));
  return readInt(key(kTickets), 0, kAmount);
}
int HuoAllData::ShowSuiPian() { return readInt(key(kFragments), -1, kAmount); }

void HuoAllData::ChangeGard(int tmpAdd, bool CanShow) {
  addTo(key(kGold), tmpAdd, kAmount);
  if (tmpAdd > 0) ChangeRenwu1(tmpAdd);
  balanceChanged(CounterKind::Gold, tmpAdd, CanShow);
}

void HuoAllData::ChangeWood(int tmpAdd, bool CanShow) {
  addTo(key(kWood), tmpAdd, kAmount);
  balanceChanged(CounterKind::Wood, tmpAdd, CanShow);
}

void HuoAllData::ChangeZuanShi(int tmpAdd, bool CanShow) {
  addTo(key(kDiamonds), tmpAdd, kAmount);
  balanceChanged(CounterKind::Diamonds, tmpAdd, CanShow);
}

namespace {

// What a rise of the ticket total to `total` brings.
void ticketRules(int total) {
  using H = HuoAllData;
  // The ticket-hall tutorial step, once the player can afford the ticket office's first upgrade.
  // It does not wait for the first level won: a player who lost the first race (and the next)
  // would otherwise never meet it, and the ticket hall stays shut until it comes. It waits while
  // step 6 runs, so that two steps never point at once.
  if (H::ShowXinShou(5) == -1 && H::ShowXinShou(4) == 1 && H::ShowXinShou(6) != 0 && hudShown()) {
    // The ticket office's first row; without its table the step cannot be priced and waits.
    GameMain* gm = root();
    const auto* row = gm && gm->configLoaded && !gm->tmpShowPiaoConfig.dataArray.empty()
                          ? &gm->tmpShowPiaoConfig.dataArray.front()
                          : nullptr;
    if (row && total >= row->Ticket && H::ShowGard() >= row->Gold && H::ShowWood() >= row->Wood)
      openPanel(Define::UI_YinDao5);
  }

  if (total == 25) {
    featureUnlocked(FeatureButton::QianDao);
    featureUnlocked(FeatureButton::ChouJiang);
  }
  if (total == 1) featureUnlocked(FeatureButton::Renwu);
  if (total == 10) featureUnlocked(FeatureButton::ShuangBei);
  if (total == 15) featureUnlocked(FeatureButton::SuiPian);
  if (total == 30) visitorDue(SpecialVisitor::Wealthy);
  if (total == 40) visitorDue(SpecialVisitor::Thief);
  H::ChangeRenwu3();
}

}  // namespace

void HuoAllData::ChangeChePiao(int tmpAdd, bool CanShow) {
  const int total = addTo(key(kTickets), tmpAdd, kAmount);
  balanceChanged(CounterKind::Tickets, tmpAdd, CanShow);
  if (tmpAdd > 0) ticketRules(total);
  if (SaveDataFacts* f = facts()) f->ticketsChanged.publish(total, tmpAdd);
}

void HuoAllData::ChangeSuiPian(int tmpAdd) {
  addTo(key(kFragments), tmpAdd, kAmount);
  balanceChanged(CounterKind::Fragments, tmpAdd, true);
}

void HuoAllData::StartAll() {
  StartGard();
  StartWood();
  StartSuiPian();
  StartChePiao();
  StartZuANShi();
}

void HuoAllData::StartGard() { writeInt(key(kGold), 500); }
void HuoAllData::StartWood() { writeInt(key(kWood), 0); }
void HuoAllData::StartZuANShi() { writeInt(key(kDiamonds), 0); }
void HuoAllData::StartChePiao() { writeInt(key(kTickets), 0); }
void HuoAllData::StartSuiPian() { writeInt(key(kFragments), 0); }

// --- Facility levels ---

int HuoAllData::ShowATMLevel() { return showLevel(kAtm); }
int HuoAllData::ShowAnJianLevel() { return showLevel(kSecurity); }
int HuoAllData::ShowShouPiaoLevel() { return showLevel(kTicketOffice); }
int HuoAllData::ShowJianPiaoLevel() { return showLevel(kTicketGate); }
int HuoAllData::ShowKFCLevel() { return showLevel(kFastFood); }
int HuoAllData::ShowKFCPeoLevel() { return showLevel(kFastFoodStaff); }
int HuoAllData::ShowChaPuLevel() { return showLevel(kTea); }
int HuoAllData::ShowChaPuPeoLevel() { return showLevel(kTeaStaff); }
int HuoAllData::ShowXMDPuLevel() { return showLevel(kSnack); }
int HuoAllData::ShowXMDPeoLevel() { return showLevel(kSnackStaff); }
int HuoAllData::ShowCoffeeLevel() { return showLevel(kCoffee); }
int HuoAllData::ShowCoffeePeoLevel() { return showLevel(kCoffeeStaff); }
int HuoAllData::ShowTeChanDianLevel() { return showLevel(kSpecialty); }
int HuoAllData::ShowTeChanDianPeoLevel() { return showLevel(kSpecialtyStaff); }

void HuoAllData::ChangeATMLevel() { raise(kAtm); }
void HuoAllData::ChangeAnJianLevel() { raise(kSecurity); }
void HuoAllData::ChangeShouPiaoLevel() { raise(kTicketOffice); }
void HuoAllData::ChangeJianPiaoLevel() { raise(kTicketGate); }
void HuoAllData::ChangeKFCLevel() { raise(kFastFood); }
void HuoAllData::ChangeKFCPeoLevel() { raise(kFastFoodStaff); }
void HuoAllData::ChangeChaPuLevel() { raise(kTea); }
void HuoAllData::ChangeChaPuPeoLevel() { raise(kTeaStaff); }
void HuoAllData::ChangeXMDPeoLevel() { raise(kSnackStaff); }
void HuoAllData::ChangeCoffeeLevel() { raise(kCoffee); }
void HuoAllData::ChangeCoffeePeoLevel() { raise(kCoffeeStaff); }
void HuoAllData::ChangeTeChanDianPeoLevel() { raise(kSpecialtyStaff); }

void HuoAllData::ChangeXMDLevel() {
  // The snack shop's first fit-out leads into the staff tutorial.
  if (raise(kSnack) == 1 && ShowXinShou(6) == -1) openPanel(Define::UI_YinDao6);
}

void HuoAllData::ChangeTeChanDianLevel() {
  engine::log::info("CanShows");
  raise(kSpecialty);
}

void HuoAllData::StartAllLevel() {
  writeInt(key(kAtm.key), 0);
  writeInt(key(kAtmGold), 0);
  writeInt(key(kSecurity.key), 0);
  writeInt(key(kTicketOffice.key), 0);
  writeInt(key(kTicketGate.key), 1);
  writeInt(key(kFastFood.key), 0);
  writeInt(key(kFastFoodStaff.key), 0);
  writeInt(key(kFastFoodTimer), 0);
  writeInt(key(kFastFoodStaffTimer), 0);
  writeInt(key(kCoffee.key), 0);
  writeInt(key(kCoffeeStaff.key), 0);
  writeInt(key(kCoffeeTimer), 0);
  writeInt(key(kCoffeeStaffTimer), 0);
  for (int id = 1; id <= kSpecialties; ++id) writeInt(indexed(kSpecialtyStock, id), 0);
  writeInt(key(kSpecialty.key), 0);
  writeInt(key(kSpecialtyStaff.key), 0);
  writeInt(key(kSpecialtyTimer), 0);
  writeInt(key(kSpecialtyStaffTimer), 0);
  writeInt(key(kTea.key), 0);
  writeInt(key(kTeaStaff.key), 0);
  writeInt(key(kTeaTimer), 0);
  writeInt(key(kTeaStaffTimer), 0);
  writeInt(key(kSnack.key), 0);
  writeInt(key(kSnackStaff.key), 0);
  writeInt(key(kSnackTimer), 0);
  writeInt(key(kSnackStaffTimer), 0);
}

// --- Upgrade timers ---

int HuoAllData::ShowKFCADDLevel() { return readInt(key(kFastFoodTimer), 0, kAmount); }
int HuoAllData::ShowKFCPeoADDLevel() { return readInt(key(kFastFoodStaffTimer), 0, kAmount); }
int HuoAllData::ShowChaPuADDLevel() { return readInt(key(kTeaTimer), 0, kAmount); }
int HuoAllData::ShowChaPuPeoADDLevel() { return readInt(key(kTeaStaffTimer), 0, kAmount); }
int HuoAllData::ShowXMDADDLevel() { return readInt(key(kSnackTimer), 0, kAmount); }
int HuoAllData::ShowXMDPeoADDLevel() { return readInt(key(kSnackStaffTimer), 0, kAmount); }
int HuoAllData::ShowCoffeeADDLevel() { return readInt(key(kCoffeeTimer), 0, kAmount); }
int HuoAllData::ShowCofffeePeoADDLevel() { return readInt(key(kCoffeeStaffTimer), 0, kAmount); }
int HuoAllData::ShowTeChanDianADDLevel() { return readInt(key(kSpecialtyTimer), 0, kAmount); }
int HuoAllData::ShowTeChanDianPeoADDLevel() { return readInt(key(kSpecialtyStaffTimer), 0, kAmount); }
void HuoAllData::ChangeKFCADDLevel(int seconds) { writeInt(key(kFastFoodTimer), seconds); }
void HuoAllData::ChangeKFCPeoADDLevel(int seconds) { writeInt(key(kFastFoodStaffTimer), seconds); }
void HuoAllData::ChangeChaPuADDLevel(int seconds) { writeInt(key(kTeaTimer), seconds); }
void HuoAllData::ChangeChaPuPeoADDLevel(int seconds) { writeInt(key(kTeaStaffTimer), seconds); }
void HuoAllData::ChangeXMDADDLevel(int seconds) { writeInt(key(kSnackTimer), seconds); }
void HuoAllData::ChangeXMDPeoADDLevel(int seconds) { writeInt(key(kSnackStaffTimer), seconds); }
void HuoAllData::ChangeCoffeeADDLevel(int seconds) { writeInt(key(kCoffeeTimer), seconds); }
void HuoAllData::ChangeCofffeePeoADDLevel(int seconds) { writeInt(key(kCoffeeStaffTimer), seconds); }
void HuoAllData::ChangeTeChanDianADDLevel(int seconds) { writeInt(key(kSpecialtyTimer), seconds); }
void HuoAllData::ChangeTeChanDianPeoADDLevel(int seconds) { writeInt(key(kSpecialtyStaffTimer), seconds); }

// --- ATM, specialties, hall stage ---

int HuoAllData::ShowATMGold() { return readInt(key(kAtmGold), 0, kAmount); }

void HuoAllData::ChangeATMGold(int Gold, bool CanChange) {
  if (CanChange)
    writeInt(key(kAtmGold), Gold);
  else
    addTo(key(kAtmGold), Gold, kAmount);
  if (SaveDataFacts* f = facts()) f->atmChanged.publish();
}

int HuoAllData::ShowTeChanNumber(int ID) { return readInt(indexed(kSpecialtyStock, ID), 0, kAmount); }
void HuoAllData::ChangeTeChanNumber(int ID, int Number) { addTo(indexed(kSpecialtyStock, ID), Number, kAmount); }

int HuoAllData::ShowDaTingLeves() { return readInt(key(kHallStage), 0, kHallStages); }

void HuoAllData::ChangeDatingLeve(int tmpAdd) {
  const int64_t stage = int64_t{ShowDaTingLeves()} + tmpAdd;
  if (stage <= kTopHallStage) {
    engine::log::info("DaTingUp");
    writeInt(key(kHallStage), saturate(stage));
  }
  if (SaveDataFacts* f = facts()) f->stageChanged.publish(ShowDaTingLeves());
}

// --- Mini-game progress ---

// The saved level runs from 0 to the last, or -1 once all are won. Anything else reads as all
// won: below -1 that is the nearest valid value, and past the last it is what a raise past the
// last stores.
namespace {
constexpr Range kLevels{-1, kLastLevel};

int savedLevel(int32_t missing) {
  const int32_t level = readInt(key(kLevel), missing);
  if (level >= kLevels.lo && level <= kLevels.hi) return level;
  warnOutOfRange(key(kLevel), level, kLevels, -1);
  return -1;
}
}  // namespace

int HuoAllData::ShowLeves() { return savedLevel(-1); }

void HuoAllData::ChangeLeve(int tmpAdd) {
  const int stored = savedLevel(0);
  // -1 means every level is won; there is nothing to advance to.
  const bool allWon = has(key(kLevel)) && stored == -1;
  if (allWon && tmpAdd > 0) return;
  const int64_t level = int64_t{stored} + tmpAdd;
  writeInt(key(kLevel), level > kLastLevel ? -1 : saturate(level));
  tasksChanged();
}

int HuoAllData::ShowLevess() { return readInt(key(kLevelShown), -1); }
void HuoAllData::ChangeLeves(int tmpAdd) { addTo(key(kLevelShown), tmpAdd); }

// --- Abilities and props ---

int HuoAllData::ShowYISULevel() { return readInt(key(kMoveSpeed), 0, kAbilityLevels); }
int HuoAllData::ShowTreeLevel() { return readInt(key(kChopRange), 0, kAbilityLevels); }
int HuoAllData::ShowKanshuSuDuLevel() { return readInt(key(kChopSpeed), 0, kAbilityLevels); }
int HuoAllData::ShowYanWuLevel() { return readInt(key(kSmokeBomb), 0, kAbilityLevels); }
int HuoAllData::ShowDaoLevel() { return readInt(key(kKnife), 0, kAbilityLevels); }
int HuoAllData::ShowMuBangLevel() { return readInt(key(kStick), 0, kAbilityLevels); }
int HuoAllData::ShowWuYunLevel() { return readInt(key(kDarkCloud), 0, kAbilityLevels); }
int HuoAllData::ShowBoolLevel() { return readInt(key(kBomb), 0, kAbilityLevels); }
void HuoAllData::ChangeYISULevel(int level) { saveUpgradeLevel(kMoveSpeed, level); }
void HuoAllData::ChangeTreeLevel(int level) { saveUpgradeLevel(kChopRange, level); }
void HuoAllData::ChangeKanshuSuDuLevel(int level) { saveUpgradeLevel(kChopSpeed, level); }
void HuoAllData::ChangeYanWuLevel(int level) { saveUpgradeLevel(kSmokeBomb, level); }
void HuoAllData::ChangeDaoLevel(int level) { saveUpgradeLevel(kKnife, level); }
void HuoAllData::ChangeMuBangLevel(int level) { saveUpgradeLevel(kStick, level); }
void HuoAllData::ChangeWuYunLevel(int level) { saveUpgradeLevel(kDarkCloud, level); }
void HuoAllData::ChangeBoolLevel(int level) { saveUpgradeLevel(kBomb, level); }
int HuoAllData::ShowDaoJu() { return readInt(key(kPropCap), -1); }

// --- Fragments ---

int HuoAllData::ShowjueseSui() { return readInt(key(kCharacterFragments), 0, kAmount); }
int HuoAllData::ShowPjinengSui() { return readInt(key(kBasicFragments), 0, kAmount); }
int HuoAllData::ShowGjinengSui() { return readInt(key(kAdvancedFragments), 0, kAmount); }
void HuoAllData::ChangejueseSui(int n) { addFragments(kCharacterFragments, n); }
void HuoAllData::ChangePjinengSui(int n) { addFragments(kBasicFragments, n); }
void HuoAllData::ChangeGjinengSui(int n) { addFragments(kAdvancedFragments, n); }

void HuoAllData::StartAllSuiPian() {
  writeInt(key(kCharacterFragments), 0);
  writeInt(key(kBasicFragments), 0);
  writeInt(key(kAdvancedFragments), 0);
  fragmentsChanged();
}

// --- Skins ---

int HuoAllData::ShowPlayer(int ID) { return readInt(indexed(kPlayerSkin, ID), -1, kOwned); }
int HuoAllData::ShowTarin(int ID) { return readInt(indexed(kTrainSkin, ID), -1, kOwned); }
int HuoAllData::ShowWuqi(int ID) { return readInt(indexed(kAxeSkin, ID), -1, kOwned); }
void HuoAllData::ChangeShowPlayer(int ID) { writeInt(indexed(kPlayerSkin, ID), 1); }
void HuoAllData::ChangeShowTarin(int ID) { writeInt(indexed(kTrainSkin, ID), 1); }
void HuoAllData::ChangeShowWuQi(int ID) { writeInt(indexed(kAxeSkin, ID), 1); }
int HuoAllData::ShowPlayerID() { return readInt(key(kPlayerSkinChosen), -1); }
int HuoAllData::ShowTrainID() { return readInt(key(kTrainSkinChosen), -1); }
int HuoAllData::ShowWuQIID() { return readInt(key(kAxeSkinChosen), -1); }
void HuoAllData::ChangePlayerID(int id) { writeInt(key(kPlayerSkinChosen), id); }
void HuoAllData::ChangeTarinID(int id) { writeInt(key(kTrainSkinChosen), id); }
void HuoAllData::ChangeWuQIID(int id) { writeInt(key(kAxeSkinChosen), id); }
void HuoAllData::StartShowPlayer(int slots) { startSkins(kPlayerSkin, slots); }
void HuoAllData::StartShowTarin(int slots) { startSkins(kTrainSkin, slots); }
void HuoAllData::StartShowWuQi(int slots) { startSkins(kAxeSkin, slots); }

// --- Sign-in and lottery ---

int HuoAllData::ShowQDLevel() {
  if (!has(key(kSignInDays))) return 0;
  if (readInt(key(kSignInDays), 0, kSignInDaysRange) == kSignInCycle) writeInt(key(kSignInDays), 0);
  return readInt(key(kSignInDays), 0, kSignInDaysRange);
}

void HuoAllData::ChangeQDLevel() {
  const int days = readInt(key(kSignInDays), 0, kSignInDaysRange);
  if (days < kSignInCycle) writeInt(key(kSignInDays), days + 1);
}

int HuoAllData::ShowQDData(int ID) { return readInt(indexed(kSignInDay, ID), -1); }
void HuoAllData::ChangeQDData(int ID, int tmpQ) { writeInt(indexed(kSignInDay, ID), tmpQ); }
std::optional<std::string> HuoAllData::ShowDisTime() { return storedString(key(kSignInTime)); }
void HuoAllData::AddDisTime(const std::string& Distime) {
  writeString(key(kSignInTime), Distime);
  signInTimeChanged();
}
int HuoAllData::ShowChouJiangNumber() { return readInt(key(kSpins), 0, kSpinsToday); }
void HuoAllData::ChangeChouJiangNumber() {
  addTo(key(kSpins), -1);
  drawsChanged();
}
void HuoAllData::StartChouJiangNumber() {
  writeInt(key(kSpins), kSpinsPerDay);
  drawsChanged();
}

// --- Tasks ---

void HuoAllData::StartRenWU(int id) { startTaskState(kTask, id); }
int HuoAllData::ShowRenWU(int ID) { return showTaskState(kTask, ID); }
void HuoAllData::ChangeRenWU(int id, int zhuangtai) { changeTaskState(kTask, id, zhuangtai); }
void HuoAllData::StartChengJiu(int id) { startTaskState(kAchievement, id); }
int HuoAllData::ShowChengJiu(int ID) { return showTaskState(kAchievement, ID); }
void HuoAllData::ChangeChengJiu(int id, int zhuangtai) { changeTaskState(kAchievement, id, zhuangtai); }
void HuoAllData::StartOneDayRenWU(int id) { startTaskState(kDaily, id); }
int HuoAllData::ShowOneDayRenWU(int ID) { return showTaskState(kDaily, ID); }
void HuoAllData::ChangeOneDayRenWU(int id, int zhuangtai) { changeTaskState(kDaily, id, zhuangtai); }
void HuoAllData::ClearOneDayRenWU(int id) {
  erase(indexed(kDaily, id));
  tasksChanged();
}

std::optional<std::string> HuoAllData::ShowMeShowMeiRiID() { return storedString(key(kDailyList)); }

void HuoAllData::SetIDRenwu(int ID) {
  auto list = storedString(key(kDailyList));
  writeString(key(kDailyList), list ? fmt::format("{}|{}", *list, ID) : std::to_string(ID));
  tasksChanged();
}

void HuoAllData::ClearRenWuID() {
  erase(key(kDailyList));
  tasksChanged();
}
std::optional<std::string> HuoAllData::ShowDisTimeRenWu() { return storedString(key(kTaskResetTime)); }
void HuoAllData::AddDisTimeRenWu(const std::string& Distime) { writeString(key(kTaskResetTime), Distime); }

// --- Task counters ---

int HuoAllData::ShowMERenWu1() { return readInt(indexed(kCounter, 1), -1, kAmount); }
int HuoAllData::ShowMERenWu2() { return readInt(indexed(kCounter, 2), -1, kAmount); }
int HuoAllData::ShowMERenWu3() { return readInt(indexed(kCounter, 3), -1, kAmount); }
void HuoAllData::ChangeRenwu1(int nUMBER) { taskCounted(1, addTo(indexed(kCounter, 1), nUMBER, kAmount), nUMBER); }
void HuoAllData::ChangeRenwu2() { taskCounted(2, addTo(indexed(kCounter, 2), 1, kAmount), 1); }
void HuoAllData::ChangeRenwu3() { taskCounted(3, addTo(indexed(kCounter, 3), 1, kAmount), 1); }
int HuoAllData::ShowRenwU19_33(int ID) { return readInt(indexed(kCounter, ID), -1, kAmount); }

void HuoAllData::ChangeRenwu19_33(int ID, int TMPq) {
  if (ID < 19 || ID > 33) {
    engine::log::warning(fmt::format("save data: no task counter {}", ID));
    return;
  }
  const SaveKey& k = indexed(kCounter, ID);
  if (has(k) && (ID == 20 || ID == 33)) {
    taskCounted(ID, addTo(k, TMPq, kAmount), TMPq);
  } else {
    writeInt(k, 1);
    tasksChanged();
  }
}

void HuoAllData::StartRenwu1() {
  writeInt(indexed(kCounter, 1), 0);
  tasksChanged();
}
void HuoAllData::StartRenwu2() {
  writeInt(indexed(kCounter, 2), 0);
  tasksChanged();
}
void HuoAllData::StartRenwu3() {
  writeInt(indexed(kCounter, 3), 0);
  tasksChanged();
}

void HuoAllData::StartRenwu19_33() {
  for (int id = 19; id <= 33; ++id) writeInt(indexed(kCounter, id), 0);
  tasksChanged();
}

void HuoAllData::AllStartRenWuNumber() {
  StartChouJiangNumber();
  StartRenwu1();
  StartRenwu2();
  StartRenwu3();
  StartRenwu19_33();
}

// --- Comic and tutorial ---

int HuoAllData::ShowManHua() { return readInt(key(kComic), -1, kState); }
void HuoAllData::ChangeManHua() { writeInt(key(kComic), 1); }
// The hall camera asks for the tutorial's steps every frame: their keys are made once.
static const SaveKey* tutorialKey(int id) { return id >= 0 && id < 8 ? &indexed(kTutorial, id) : nullptr; }

int HuoAllData::ShowXinShou(int id) {
  if (const SaveKey* key = tutorialKey(id)) return readInt(*key, -1, kState);
  return readInt(indexed(kTutorial, id), -1, kState);
}
void HuoAllData::ChangeXinShou(int id, int zhuangTai) {
  const int state = id == 1 ? 1 : zhuangTai;
  if (const SaveKey* key = tutorialKey(id))
    writeInt(*key, state);
  else
    writeInt(indexed(kTutorial, id), state);
}

void HuoAllData::StartXinShou(int TMpq) {
  for (int step = 1; step <= TMpq; ++step) writeInt(indexed(kTutorial, step), step == 1 ? 0 : -1);
}

void HuoAllData::StartXinShou() {
  writeInt(key(kComic), 0);
  StartXinShou(kTutorialSteps);
}

void HuoAllData::GetCanShowXinShow() {
  for (int step = 2; step <= kTutorialSteps; ++step)
    if (storedInt(indexed(kTutorial, step)) == 0) writeInt(indexed(kTutorial, step), -1);
}

// --- Time stamps and the countdown ---

std::optional<std::string> HuoAllData::ShowDisTime2() { return storedString(key(kLastSeen)); }
void HuoAllData::AddDisTime2(const std::string& Distime) { writeString(key(kLastSeen), Distime); }
int HuoAllData::ShowTimeOne() { return readInt(key(kCountdownHours), 0, kHours); }
int HuoAllData::ShowTimeOne2() { return readInt(key(kCountdownMinutes), 0, kSixty); }
int HuoAllData::ShowTimeOne3() { return readInt(key(kCountdownSeconds), 0, kSixty); }
void HuoAllData::TimeOneShowStart(int Time) { writeInt(key(kCountdownHours), Time); }
void HuoAllData::TimeOneShowStart2(int Time) { writeInt(key(kCountdownMinutes), Time); }
void HuoAllData::TimeOneShowStart3(int Time) { writeInt(key(kCountdownSeconds), Time); }

std::chrono::seconds HuoAllData::GetSubSeconds(TimePoint startTimer, TimePoint endTimer) {
  auto span = endTimer > startTimer ? endTimer - startTimer : startTimer - endTimer;
  return std::chrono::duration_cast<std::chrono::seconds>(span);
}

int HuoAllData::GetSubHours(TimePoint startTimer, TimePoint endTimer) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(GetSubSeconds(startTimer, endTimer)).count());
}
