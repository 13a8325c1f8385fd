#include "tools/lib/balance_workbooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace tools {

namespace {

constexpr int kCap = 30;     // facility levels 0 to 30
constexpr int kLevels = 21;  // mini-game levels, three per city

// Costs as a designer writes them: coarser steps for larger amounts.
int nice(double v) {
  if (v <= 0) return 0;
  double step = v < 50 ? 1 : v < 200 ? 5 : v < 1000 ? 10 : v < 10000 ? 50 : v < 100000 ? 500 : 1000;
  return static_cast<int>(std::round(v / step) * step);
}
float hundredths(double v) { return static_cast<float>(std::round(v * 100) / 100); }
int tier(int level) { return level == 0 ? 0 : level <= 10 ? 1 : level <= 20 ? 2 : 3; }
double rise(double base, double rate, int level) { return base * std::pow(rate, level - 1); }

// Steps from these levels are timed jobs (seconds); the others take effect at once. A job
// closes the shop while it runs, so it stays short: the takings lost while closed must not
// outweigh what the step adds (see tools/README.md, "The balance").
const std::map<int, int> kFitOutJobs = {{5, 60},   {10, 180}, {15, 300}, {20, 420}, {25, 540},
                                        {26, 570}, {27, 600}, {28, 660}, {29, 720}};
const std::map<int, int> kTrainingJobs = {{10, 120}, {20, 420}, {25, 540}, {26, 570},
                                          {27, 600}, {28, 660}, {29, 720}};
// Diamonds that skip a job: about ten for the first minute, growing with the square root.
int skipPrice(int seconds) { return std::max(5, static_cast<int>(std::round(10 * std::sqrt(seconds / 60.0)))); }

std::string floatText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

using Row = std::vector<CellValue>;

SheetContent sheet(std::string name, Row labels, Row fields) {
  SheetContent s{std::move(name), {}};
  s.rows.push_back(std::move(labels));
  s.rows.push_back(std::move(fields));
  return s;
}

// --- shops and staff ---------------------------------------------------------------------------

struct ShopPlan {
  const char* workbook;
  const char* key;
  int buildGold, buildWood, buildTicket;  // the step from level 0 opens the shop
  double stepGold, stepWood;
  int woodFrom;  // the first level whose step asks for wood
  double price, tip;
  int hireGold, hireWood, hireSeconds;
  double trainingGold;
};

// Opened one after another: the snack kiosk first (the tutorial hires its clerk), the
// specialty shop last (its goods come from cleared cities). Each later shop opens dearer than
// the ones before it stand by then, so opening it raises what the average customer pays.
const ShopPlan kSnack{"XiaoMaiDian", "XiaoMaiDian", 200, 0, 0, 100, 6, 3, 10, 2, 100, 0, 10, 80};
const ShopPlan kFastFood{"KFC", "KFC", 600, 20, 10, 160, 8, 2, 14, 3, 300, 10, 30, 130};
const ShopPlan kCoffee{"CoffeeShop", "Coffee", 1500, 60, 25, 250, 12, 1, 26, 4, 800, 30, 60, 200};
const ShopPlan kTea{"CSB", "ChaPu", 3000, 120, 40, 400, 18, 1, 36, 5, 1500, 60, 120, 320};
// The specialty shop's fit-out raises a share of the goods' prices rather than a price of its
// own, a smaller step: its steps cost less.
const ShopPlan kSpecialty{"TeChanDian", "TeChan", 6000, 200, 60, 100, 24, 1, 0, 5, 3000, 100, 180, 400};

int shopTicket(const ShopPlan& p, int level) { return level == 0 ? p.buildTicket : p.buildTicket + nice(6.0 * level * level); }

struct Step {
  int gold = 0, wood = 0, ticket = 0, figure = 0, seconds = 0, diamond = 0;
};

Step fitOutStep(const ShopPlan& p, int level) {
  Step s;
  if (level >= kCap) return s;  // nothing to buy at the cap
  if (level == 0) return {p.buildGold, p.buildWood, p.buildTicket, 0, 0, 0};
  s.gold = nice(rise(p.stepGold, 1.2, level));
  s.wood = level >= p.woodFrom ? nice(rise(p.stepWood, 1.15, level)) : 0;
  s.ticket = shopTicket(p, level);
  if (auto it = kFitOutJobs.find(level); it != kFitOutJobs.end()) {
    // The specialty shop's takings are large beside what a fit-out step adds: its jobs are short.
    const int seconds = p.key == std::string_view("TeChan") ? it->second / 4 : it->second;
    s = {s.gold, s.wood, s.ticket, 1, seconds, skipPrice(seconds)};
  }
  return s;
}

Step trainingStep(const ShopPlan& p, int level) {
  Step s;
  if (level >= kCap) return s;
  // Hiring the first clerk is always a timed job; training asks for gold only, as the staff
  // page tests no wood for it.
  if (level == 0) return {p.hireGold, p.hireWood, 0, 1, p.hireSeconds, skipPrice(p.hireSeconds)};
  s.gold = nice(rise(p.trainingGold, 1.16, level));
  s.ticket = p.buildTicket + nice(5.0 * level * level);
  if (auto it = kTrainingJobs.find(level); it != kTrainingJobs.end()) s = {s.gold, 0, s.ticket, 1, it->second, skipPrice(it->second)};
  return s;
}

int shopPrice(const ShopPlan& p, int level) { return level == 0 ? 0 : static_cast<int>(std::round(rise(p.price, 1.12, level))); }
// A clerk's tip grows faster than the shop's price, and by at least one gold a level, so every
// training adds to each sale and pays back like a fit-out.
int tipOf(const ShopPlan& p, int level) {
  return level == 0 ? 0 : static_cast<int>(std::round(rise(p.tip, 1.15, level))) + (level - 1);
}

SheetContent fitOutSheet(const ShopPlan& p, bool teaLayout) {
  // The tea shop's sheet keeps its tier before the diamond price.
  SheetContent s = teaLayout
      ? sheet("装修", {"等级", "装修编号", "装修时间(秒)", "升级金币", "升级木材", "售价", "车票要求", "路径", "是否计时", "产出", "店铺档次", "钻石"},
              {"Level", "Decorate", "DecorateTime", "Gold", "Wood", "Price", "Ticket", "path", "figure", "output", "tmpAllNumber", "Diamond"})
      : sheet("装修", {"等级", "装修编号", "装修时间(秒)", "升级金币", "升级木材", "售价", "车票要求", "路径", "是否计时", "产出", "钻石", "店铺档次"},
              {"Level", "Decorate", "DecorateTime", "Gold", "Wood", "Price", "Ticket", "path", "figure", "output", "Diamond", "tmpAllNumber"});
  for (int level = 0; level <= kCap; ++level) {
    Step st = fitOutStep(p, level);
    int price = shopPrice(p, level);
    std::string path = fmt::format("Room/{}/Level{}", p.key, tier(level));
    if (teaLayout)
      s.rows.push_back({level, level, st.seconds, st.gold, st.wood, price, st.ticket, path, st.figure, price, tier(level), st.diamond});
    else
      s.rows.push_back({level, level, st.seconds, st.gold, st.wood, price, st.ticket, path, st.figure, price, st.diamond, tier(level)});
  }
  return s;
}

SheetContent specialtyFitOutSheet(const ShopPlan& p) {
  SheetContent s = sheet("装修", {"等级", "装修编号", "装修时间(秒)", "升级金币", "升级木材", "售价比例", "库存容量", "车票要求", "路径", "是否计时", "产出", "钻石", "店铺档次"},
                         {"Level", "Decorate", "DecorateTime", "Gold", "Wood", "PricePercentage", "Inventory", "Ticket", "path", "figure", "output", "Diamond", "tmpAllNumber"});
  for (int level = 0; level <= kCap; ++level) {
    Step st = fitOutStep(p, level);
    // The share added to every good's price: the fit-out's gain, as a price is the other shops'.
    float share = level == 0 ? 0.0f : hundredths(0.10 + 0.90 * (level - 1) / (kCap - 1));
    int inventory = level == 0 ? 0 : 20 + 6 * level;
    int output = level == 0 ? 0 : static_cast<int>(std::round(rise(16, 1.12, level)));
    s.rows.push_back({level, level, st.seconds, st.gold, st.wood, share, inventory, st.ticket,
                      fmt::format("Room/{}/Level{}", p.key, tier(level)), st.figure, output, st.diamond, tier(level)});
  }
  return s;
}

SheetContent staffSheet(const ShopPlan& p) {
  SheetContent s = sheet("店员", {"等级", "培训编号", "培训时间(秒)", "升级金币", "升级木材", "服务时间(秒)", "小费", "车票要求", "路径", "是否计时", "产出", "钻石", "店员形象"},
                         {"Level", "Training", "TrainingTime", "Gold", "Wood", "Speed", "ATipGold", "Ticket", "path", "figure", "output", "Diamond", "tmpAllNumber"});
  for (int level = 0; level <= kCap; ++level) {
    Step st = trainingStep(p, level);
    float speed = hundredths(level == 0 ? 4.0 : 4.0 - 0.1 * (level - 1));
    int tip = tipOf(p, level);
    s.rows.push_back({level, level, st.seconds, st.gold, st.wood, speed, tip, st.ticket,
                      fmt::format("Staff/{}/Clerk{}", p.key, tier(level)), st.figure, tip, st.diamond, tier(level)});
  }
  return s;
}

WorkbookContent shopWorkbook(const ShopPlan& p, bool teaLayout) {
  return {p.workbook, {fitOutSheet(p, teaLayout), staffSheet(p)}};
}

// --- security, ATM, ticket office -----------------------------------------------------------

// Level 0 of these three is never kept (the hall stores level 1 at once), so row 0 repeats row 1.
template <class MakeRow>
void levelRows(SheetContent& s, MakeRow make) {
  Row first = make(1);
  first[0] = 0;
  s.rows.push_back(first);
  for (int level = 1; level <= kCap; ++level) s.rows.push_back(make(level));
}

WorkbookContent securityWorkbook() {
  SheetContent s = sheet("安检", {"等级", "升级金币", "升级木材", "安检时间(秒)", "车票要求", "路径", "档次"},
                         {"Level", "Gold", "Wood", "Speed", "Ticket", "path", "figure"});
  levelRows(s, [](int level) -> Row {
    bool cap = level >= kCap;
    int gold = cap ? 0 : nice(rise(120, 1.2, level));
    int wood = cap || level < 3 ? 0 : nice(rise(5, 1.16, level));
    int ticket = cap ? 0 : nice(5.0 * level * level);
    // The check is the hall's gate: it lets fewer passengers through than the hall could hold
    // (the spawn clock outpaces it), so each level lets visibly more in, up to the cap's limit.
    float speed = hundredths(2.2 + 5.8 * std::pow(0.9, level - 1));
    return {level, gold, wood, speed, ticket, fmt::format("AnJian/Level{}", tier(level)), tier(level)};
  });
  return {"AnJian", {s}};
}

WorkbookContent atmWorkbook() {
  SheetContent s = sheet("ATM", {"等级", "升级金币", "升级木材", "产出间隔(秒)", "每次产出", "存储上限", "车票要求", "路径", "档次", "产出"},
                         {"Level", "Gold", "Wood", "Time", "Single", "Ceiling", "Ticket", "path", "figure", "output"});
  levelRows(s, [](int level) -> Row {
    bool cap = level >= kCap;
    int gold = cap ? 0 : nice(rise(150, 1.2, level));
    int wood = cap || level < 2 ? 0 : nice(rise(8, 1.15, level));
    int time = static_cast<int>(std::round(10 - 6.0 * (level - 1) / (kCap - 1)));
    int single = static_cast<int>(std::round(rise(3, 1.13, level)));
    // Holds an hour of income at first and eight hours at the top: a night away fills it.
    int ceiling = nice(single * 3600.0 / time * (1 + 7.0 * (level - 1) / (kCap - 1)));
    int ticket = cap ? 0 : nice(6.0 * level * level);
    return {level, gold, wood, time, single, ceiling, ticket, fmt::format("ATM/Level{}", tier(level)), tier(level), single};
  });
  return {"ATM", {s}};
}

WorkbookContent ticketOfficeWorkbook() {
  SheetContent s = sheet("售票", {"等级", "升级金币", "升级木材", "票价", "窗口售票时间(秒)", "车票要求", "窗口数", "路径", "产出", "档次"},
                         {"Level", "Gold", "Wood", "Price", "Speed", "Ticket", "Window", "path", "output", "LeveNumbewr"});
  levelRows(s, [](int level) -> Row {
    bool cap = level >= kCap;
    int gold = cap ? 0 : nice(rise(300, 1.2, level));
    int wood = cap ? 0 : nice(rise(30, 1.15, level));
    // The ticket-hall tutorial opens with 15 tickets in hand.
    int ticket = cap ? 0 : level == 1 ? 15 : nice(6.0 * level * level);
    int price = static_cast<int>(std::round(rise(5, 1.12, level)));
    int windows = tier(level);
    std::string speeds;
    for (int k = 0; k < 3; ++k) {
      float t = k < windows ? hundredths(3.0 - 2.0 * (level - 1) / (kCap - 1)) : 0.0f;
      speeds += (k ? "," : "") + floatText(t);
    }
    return {level, gold, wood, price, speeds, ticket, windows, fmt::format("ShouPiao/Level{}", windows), price, windows};
  });
  return {"ShowPiao", {s}};
}

// --- mini-game, cities, goods -----------------------------------------------------------------

struct City {
  const char* name;
  const char* goods[3];
  const char* about[3];
};
const City kCities[7] = {
    {"北京", {"北京烤鸭", "驴打滚", "冰糖葫芦"}, {"皮脆肉嫩的京城名菜", "黄豆面裹着的糯米卷", "酸甜可口的山楂串"}},
    {"天津", {"狗不理包子", "十八街麻花", "耳朵眼炸糕"}, {"褶花匀称的百年包子", "香酥脆甜的大麻花", "外酥里糯的老字号炸糕"}},
    {"西安", {"肉夹馍", "凉皮", "黄桂柿子饼"}, {"腊汁肉夹进白吉馍", "筋道爽滑的秦镇凉皮", "临潼火晶柿子做的甜饼"}},
    {"成都", {"火锅底料", "灯影牛肉", "蜀绣手帕"}, {"麻辣鲜香的川味底料", "薄如纸片的麻辣牛肉", "针脚细密的蜀地刺绣"}},
    {"南京", {"盐水鸭", "雨花茶", "雨花石"}, {"皮白肉嫩的金陵名菜", "形似松针的绿茶", "纹理斑斓的玛瑙石"}},
    {"杭州", {"西湖龙井", "东坡肉", "杭州丝绸"}, {"色绿香郁的名茶", "肥而不腻的红烧肉", "轻柔光滑的丝织品"}},
    {"广州", {"广式月饼", "虾饺", "凉茶"}, {"皮薄馅靓的中秋月饼", "晶莹剔透的早茶点心", "清热解暑的草本饮品"}},
};

// Dearer than what the other shops ask by the time each city is cleared, so the specialty shop
// adds to the takings rather than drawing customers from dearer counters.
int goodsPrice(int city, int k) { return nice(40 * std::pow(1.35, city) * (1 + 0.25 * k)); }

WorkbookContent levelsWorkbook() {
  // Tickets to own before each level: the second level comes with the first promotion burst.
  static constexpr int kTickets[kLevels] = {0,    10,   30,   60,   100,  160,  240,  340,  460,  600, 780,
                                            1000, 1250, 1550, 1900, 2300, 2750, 3250, 3800, 4400, 5000};
  SheetContent progress = sheet("关卡进度", {"关卡", "城市", "车票要求", "大厅人数上限"}, {"Level", "CityID", "Ticket", "PeoNumber"});
  for (int n = 1; n <= kLevels; ++n)
    progress.rows.push_back({n, (n - 1) / 3 + 1, kTickets[n - 1], 8 + static_cast<int>(std::round(1.6 * (n - 1)))});

  SheetContent drops = sheet("关卡掉落",
                             {"关卡", "角色碎片概率", "角色碎片上限", "初级技能碎片概率", "初级技能碎片上限", "高级技能碎片概率", "高级技能碎片上限",
                              "胜利木材", "胜利金币", "失败木材", "失败金币", "产出"},
                             {"LevelID", "Debrisprobability1", "DebrisCeiling1", "Debrisprobability2", "DebrisCeiling2",
                              "Debrisprobability3", "DebrisCeiling3", "WinWood", "WinGold", "LostWood", "LostGold", "output"});
  for (int n = 1; n <= kLevels; ++n) {
    int winWood = nice(rise(60, 1.18, n)), winGold = nice(rise(300, 1.25, n));
    int basicCap = n <= 6 ? 2 : n <= 14 ? 3 : 4;
    int advancedChance = n <= 3 ? 0 : n <= 10 ? 20 : 30;
    int advancedCap = n <= 3 ? 0 : n <= 10 ? 1 : n <= 17 ? 2 : 3;
    drops.rows.push_back({n, 35, n <= 10 ? 2 : 3, 30, basicCap, advancedChance, advancedCap, winWood, winGold,
                          nice(winWood * 0.3), nice(winGold * 0.3), nice(winGold / 20.0)});
  }

  SheetContent cities = sheet("城市", {"城市", "城市名", "单程时间(秒)", "停留时间(秒)", "运回木材", "运回金币", "特产编号", "特产数量"},
                              {"CityID", "CityName", "Speed", "Time", "WoodNumber", "GoldNumber", "SpecialtyID", "number"});
  for (int c = 0; c < 7; ++c) {
    int first = 3 * c + 1;
    cities.rows.push_back({c + 1, kCities[c].name, 45 + 15 * c, 25 + 5 * c, 15 * (c + 1), nice(200 * std::pow(1.6, c)),
                           fmt::format("{},{},{}", first, first + 1, first + 2), "4,3,2"});
  }
  return {"GuanKa", {progress, drops, cities}};
}

SheetContent goodsSheet() {
  SheetContent s = sheet("特产", {"编号", "名称", "描述", "售价", "城市", "图标路径"}, {"ID", "Name", "Describe", "Price", "CityID", "Iconpath"});
  for (int c = 0; c < 7; ++c)
    for (int k = 0; k < 3; ++k) {
      int id = 3 * c + k + 1;
      s.rows.push_back({id, kCities[c].goods[k], kCities[c].about[k], goodsPrice(c, k), c + 1, fmt::format("UI/TeChan/TeChan_{:02}", id)});
    }
  return s;
}

WorkbookContent fragmentCostWorkbook() {
  SheetContent s = sheet("角色升级",
                         {"当前等级", "下一级", "移动速度", "碎片", "砍树范围", "碎片", "砍树速度", "碎片", "烟雾弹", "碎片", "刀",
                          "碎片", "木棍", "碎片", "乌云", "碎片", "炸弹"},
                         {"Level", "Next", "NumberToYD", "", "NumberToKSFW", "", "NumberToKSSD", "", "NumberToYWD", "",
                          "NumberToD", "", "NumberToBZ", "", "NumberToWY", "", "NumberToZD"});
  static constexpr int kSkill[10] = {1, 2, 2, 3, 3, 4, 5, 6, 7, 8};
  static constexpr int kAdvanced[10] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 6};
  for (int level = 0; level < 10; ++level) {
    int a = kSkill[level], b = kAdvanced[level];
    s.rows.push_back({level, level + 1, a, "角色碎片", a, "角色碎片", a, "角色碎片", a, "初级技能碎片", a, "初级技能碎片", a,
                      "初级技能碎片", b, "高级技能碎片", b});
  }
  return {"JSSJ", {s}};
}

// --- rewards, tasks, texts --------------------------------------------------------------------

WorkbookContent itemsWorkbook() {
  SheetContent s = sheet("物品", {"编号", "名称", "说明", "类型"}, {"WPID", "WPName", "WpExcel", "Type"});
  s.rows.push_back({1001, "金币", "升级设施和招募店员的货币", 1});
  s.rows.push_back({1002, "钻石", "可立即完成计时升级", 1});
  s.rows.push_back({1003, "木材", "装修店铺所需的材料", 1});
  s.rows.push_back({1004, "角色碎片", "提升移动速度、砍树范围和砍树速度", 2});
  s.rows.push_back({1005, "初级技能碎片", "升级烟雾弹、刀和木棍", 2});
  s.rows.push_back({1006, "高级技能碎片", "升级乌云和炸弹", 2});
  s.rows.push_back({1030, "车站扩建", "车站大厅升级一次", 3});
  s.rows.push_back({1031, "车站扩建", "车站大厅升级一次", 3});
  return {"WPB", {s}};
}

WorkbookContent signInWorkbook() {
  SheetContent s = sheet("签到", {"天数", "奖励物品", "数量"}, {"Day", "items", "Number"});
  static constexpr int kRewards[7][2] = {{1001, 500}, {1003, 50}, {1002, 20}, {1004, 3}, {1001, 2000}, {1005, 3}, {1002, 50}};
  for (int d = 0; d < 7; ++d) s.rows.push_back({d + 1, kRewards[d][0], kRewards[d][1]});
  return {"QDB", {s}};
}

WorkbookContent adEventsWorkbook() {
  SheetContent s = sheet("广告", {"编号", "名称", "效果", "金币倍数", "时长(秒)", "上限", "间隔(秒)", "奖励列表", "钻石", "木材除数"},
                         {"ID", "Name", "effect", "number", "time", "ceiling", "intervaltime", "WuPiNBiaoID", "diamond", "Wood"});
  s.rows.push_back({1, "离线收益", "看广告领取双倍离线收益", 2, 0, 0, 0, CellValue{}, 0, 0});
  s.rows.push_back({2, "土豪乘客", "土豪乘客进站消费翻倍", 3, 0, 0, 180, CellValue{}, 0, 0});
  s.rows.push_back({3, "礼盒乘客", "礼盒乘客赠送随机奖励", 3, 60, 0, 240, "1001,1002,1003,1004", 10, 6});
  s.rows.push_back({4, "加速补充", "看广告补满加速能量", 0, 30, 0, 0, CellValue{}, 0, 0});
  s.rows.push_back({5, "双倍收益", "旅客付款翻倍", 0, 300, 1800, 0, CellValue{}, 0, 0});
  s.rows.push_back({6, "幸运抽奖", "抽取一份随机奖励", 5, 0, 0, 0, "1001,1002,1003,1004,1005,1006", 20, 5});
  s.rows.push_back({7, "车站宣传", "宣传带来一批旅客", 0, 0, 0, 60, CellValue{}, 0, 0});
  return {"ToGuangGao", {s}};
}

struct Task {
  int id;
  const char* text;
  int type, target, item, amount;
};

SheetContent taskSheet(std::string name, const std::vector<Task>& tasks) {
  SheetContent s = sheet(std::move(name), {"编号", "描述", "任务类型", "目标", "奖励物品", "奖励数量"},
                         {"ID", "Description", "Tasktype", "Numbertasks", "ItemID", "ItemNumber"});
  for (const Task& t : tasks) s.rows.push_back({t.id, t.text, t.type, t.target, t.item, t.amount});
  return s;
}

WorkbookContent tasksWorkbook() {
  // Daily tasks count what happened since the day's reset.
  std::vector<Task> daily = {
      {1, "今日累计获得5000金币", 1, 5000, 1002, 10},   {2, "今日接待100名旅客", 2, 100, 1001, 800},
      {3, "今日获得80次车票", 3, 80, 1003, 40},         {4, "赢得一场铁路比赛", 19, 1, 1004, 2},
      {5, "使用3次车站宣传", 20, 3, 1002, 10},           {6, "升级一次快餐店装修", 21, 1, 1001, 500},
      {7, "培训一次快餐店店员", 22, 1, 1003, 30},        {8, "升级一次茶铺装修", 23, 1, 1001, 600},
      {9, "培训一次茶铺店员", 24, 1, 1003, 30},          {10, "升级一次小卖部装修", 25, 1, 1001, 400},
      {11, "培训一次小卖部店员", 26, 1, 1003, 20},       {12, "升级一次咖啡店装修", 27, 1, 1001, 600},
      {13, "培训一次咖啡店店员", 28, 1, 1003, 30},       {14, "升级一次购票厅", 29, 1, 1002, 5},
      {15, "升级一次安检", 30, 1, 1002, 5},              {16, "升级一次ATM", 31, 1, 1001, 500},
      {17, "ATM提现2次", 33, 2, 1005, 1},
  };
  std::vector<Task> main = {
      {1, "小卖部装修达到2级", 8, 2, 1001, 300},      {2, "小卖部店员达到2级", 9, 2, 1001, 300},
      {3, "通过第1关", 16, 1, 1003, 50},              {4, "购票厅达到2级", 12, 2, 1001, 500},
      {5, "快餐店装修达到3级", 4, 3, 1002, 10},       {6, "快餐店店员达到3级", 5, 3, 1001, 800},
      {7, "安检达到3级", 13, 3, 1003, 80},            {8, "ATM达到3级", 14, 3, 1001, 1000},
      {9, "咖啡店装修达到3级", 10, 3, 1002, 15},      {10, "咖啡店店员达到3级", 11, 3, 1004, 3},
      {11, "通过第3关", 16, 3, 1005, 3},              {12, "茶铺装修达到5级", 6, 5, 1001, 3000},
      {13, "茶铺店员达到5级", 7, 5, 1003, 200},       {14, "所有设施达到5级", 17, 5, 1030, 1},
      {15, "通过第6关", 16, 6, 1006, 2},              {16, "快餐店装修达到10级", 4, 10, 1002, 30},
      {17, "小卖部装修达到10级", 8, 10, 1001, 20000}, {18, "购票厅达到10级", 12, 10, 1003, 500},
      {19, "通过第9关", 16, 9, 1004, 5},              {20, "所有设施达到10级", 17, 10, 1031, 1},
      {21, "通过第12关", 16, 12, 1005, 5},            {22, "咖啡店装修达到15级", 10, 15, 1002, 50},
      {23, "所有设施达到15级", 17, 15, 1002, 80},     {24, "通过第15关", 16, 15, 1006, 5},
  };
  std::vector<Task> achievements = {
      {1, "累计通过5关", 18, 5, 1002, 20},          {2, "累计通过10关", 18, 10, 1002, 40},
      {3, "累计通过15关", 18, 15, 1002, 60},        {4, "通过全部关卡", 18, 21, 1002, 100},
      {5, "快餐店装修满级", 4, 30, 1002, 50},       {6, "小卖部装修满级", 8, 30, 1002, 50},
      {7, "咖啡店装修满级", 10, 30, 1002, 50},      {8, "茶铺装修满级", 6, 30, 1002, 50},
      {9, "快餐店店员满级", 5, 30, 1006, 5},        {10, "小卖部店员满级", 9, 30, 1006, 5},
      {11, "咖啡店店员满级", 11, 30, 1006, 5},      {12, "茶铺店员满级", 7, 30, 1006, 5},
      {13, "购票厅满级", 12, 30, 1002, 60},         {14, "安检满级", 13, 30, 1002, 60},
      {15, "ATM满级", 14, 30, 1002, 60},            {16, "所有设施达到20级", 17, 20, 1006, 10},
      {17, "所有设施满级", 17, 30, 1002, 200},
  };
  return {"RenWu", {taskSheet("每日任务", daily), taskSheet("主线任务", main), taskSheet("成就", achievements)}};
}

WorkbookContent tutorialWorkbook() {
  static const char* kLines[46] = {
      // step 1: greeting
      "欢迎来到火车站！我是站长助理小美，今后由我来帮你经营这座车站。",
      "旅客会源源不断地进站，把站里的店铺经营好，就能赚到大把金币！",
      // step 2: to the railway
      "车站外的铁路还没有修好，我们先去铁路看看吧！",
      "点击铁路按钮，再点开始，就能进入关卡修铁路。",
      // step 3: the first match
      "这是铁路比赛！你和对手都要砍树收集木材，再用木材铺设铁轨。",
      "拖动摇杆（电脑上按方向键或WASD）移动角色，靠近大树就会自动砍伐。",
      "砍下的木材会放进背包，走到铁轨尽头就会自动铺设铁轨。",
      "火车沿着铁轨前进，谁的火车先到达终点谁就获胜，加油！",
      // step 4: promotion and the next match
      "第一场比赛结束啦！赢了就能去下一关，输了也能随时再来挑战。",
      "先回车站招揽旅客吧：旅客越多，车站的收入就越高。",
      "点击宣传按钮，可以马上吸引一批旅客进站。",
      "旅客们来了！宣传按钮冷却结束后可以再次使用。",
      "车票够了就能挑战下一关，再去铁路看看吧！",
      // step 5: the ticket hall
      "车票越来越多，购票厅快忙不过来了。",
      "这里是购票厅，升级后售票更快，票价也更高。",
      "金币、木材和车票都足够时，就可以升级。",
      "点击升级按钮，升级购票厅吧！",
      // step 6: the snack kiosk's first clerk
      "小卖部装修好了，可是还没有店员。",
      "没有店员，旅客就没法在店里买东西。",
      "点击小卖部，招募第一位店员吧！",
      // spare hints
      "提示：店铺装修等级越高，商品售价越高。",
      "提示：店员等级越高，服务越快，小费也越多。",
      "提示：安检升级后，旅客过安检更快。",
      "提示：ATM会自动积攒金币，记得常来提现。",
      "提示：离线时ATM也会积攒金币，但不会超过上限。",
      "提示：有些升级需要等待，可以用钻石立即完成。",
      "提示：看广告也能立即完成升级。",
      "提示：土豪乘客出手阔绰，会带来丰厚收入。",
      "提示：礼盒乘客会送你一份随机奖励。",
      "提示：小心小偷！连续点击小偷就能抓住他。",
      "提示：每天登录可以领取签到奖励。",
      "提示：每天有三次免费抽奖机会。",
      "提示：完成任务和成就可以获得丰厚奖励。",
      "提示：碎片可以永久提升角色和道具的能力。",
      "提示：一座城市的三关全部通过后，城市列车会运回特产。",
      "提示：特产店出售各地特产，货源来自城市列车。",
      "提示：双倍收益期间，旅客付款翻倍。",
      "提示：按住加速按钮，车站运转速度翻倍。",
      "提示：车票只是门槛，不会被消耗。",
      "提示：铁路比赛中拾取道具可以干扰对手。",
      "提示：炸弹可以扔来扔去，小心别被炸到！",
      // step 7: the speed-up refill
      "加速能量用完了！",
      "加速能量可以让车站的运转速度翻倍。",
      "点击这里可以补充加速能量。",
      "看完广告就能补满能量啦。",
      "现在就免费补充一次吧！",
  };
  SheetContent s = sheet("新手引导", {"编号", "对话"}, {"ID", "dialogue"});
  for (int i = 0; i < 46; ++i) s.rows.push_back({i + 1, kLines[i]});
  return {"XSYD", {s}};
}

}  // namespace

std::vector<WorkbookContent> balanceWorkbooks() {
  WorkbookContent specialty{kSpecialty.workbook, {specialtyFitOutSheet(kSpecialty), staffSheet(kSpecialty), goodsSheet()}};
  return {atmWorkbook(),
          securityWorkbook(),
          ticketOfficeWorkbook(),
          shopWorkbook(kFastFood, false),
          shopWorkbook(kCoffee, false),
          shopWorkbook(kTea, true),
          shopWorkbook(kSnack, false),
          specialty,
          levelsWorkbook(),
          fragmentCostWorkbook(),
          itemsWorkbook(),
          signInWorkbook(),
          adEventsWorkbook(),
          tasksWorkbook(),
          tutorialWorkbook()};
}

}  // namespace tools
