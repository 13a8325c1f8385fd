#pragma once
// The game's shared enumerations: pop-up, drawer, hall-tap, prop and drawing-layer ids, and the
// special visitors' types.
#include <cstdint>

class ALLenum {
 public:
  ALLenum() = delete;
};

// Pop-ups routed by NewUI_TanChuang.
enum class ALLTanChuang : int32_t {
  收益 = 0,      // double income
  补充加速 = 1,  // speed-up refill
  特产弹窗 = 2,  // specialty pop-up (the router has no case for it)
  签到 = 3,      // sign-in
  车站宣传 = 4,  // station promotion
  设置 = 5,      // settings
  土豪乘客 = 6,  // wealthy visitor
  礼盒乘客 = 7,  // gift-box visitor
  抽奖 = 8,      // lottery
};

// Side drawers routed by NewUi_LaChaung.
enum class ALLLaChuang : int32_t {
  碎片 = 0,  // fragments
  任务 = 1,  // tasks
};

// Tap ids of the hall's tappable objects, handed to NewUI_DianPuAll.
enum class AllDFianji : int32_t {
  特产 = 0,     // specialty shop
  小卖店 = 1,   // snack shop
  KFC = 2,      // fast-food shop
  安检 = 3,     // security check
  茶铺 = 4,     // tea shop
  购票厅 = 5,   // ticket hall
  检票厅 = 6,   // ticket gate hall
  星巴克 = 7,   // coffee shop
  ATM = 8,
  ATM弹窗 = 9,  // ATM cash-out
  钱 = 10,      // coin
  礼盒 = 11,    // gift-box visitor
  土豪 = 12,    // wealthy visitor
  小偷 = 13,    // thief
  车票 = 14,    // ticket (the router has no case for it)
};

// The special visitors' types (a hall person's NPCID::MyID); any other type is an ordinary
// passenger, which picks its bag by the type.
enum class SpecialVisitor : int32_t {
  GiftBox = 99,
  Thief = 100,
  Wealthy = 10086,
};

constexpr bool isVisitor(int type, SpecialVisitor visitor) { return type == static_cast<int32_t>(visitor); }

// Kind of prop dropped from a tree.
enum class AllDaoJu : int32_t {
  WuYun = 0,    // dark cloud
  Wu = 1,       // smoke bomb
  Dao = 2,      // knife
  bangzi = 3,   // stick
  zhuadan = 4,  // bomb
};

// Names of the hall's drawing layers.
enum class AllCengJi : int32_t {
  DianTiNeiZuiXIaCeng = 0,
  diantineiren = 1,
  DianTinXIngJiao = 2,
  PaopleHou = 3,
  diantizhamen = 4,
  Paople = 5,
  QiangTiZuiShangCeng = 6,
  anjianyihou = 7,
  anjianyizhong = 8,
  xingliceng = 9,
  AnJianYizuiqian = 10,
};
