// The city map on the level panel as the player sees it: nodes coloured by the saved level, the
// ticket marker over the current level, the city cards, and the trains of cleared cities, which
// deliver their specialties, gold and wood and bring trains into the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_testing.h"
#include "hud/NewUI_CanShowDiTuNumber.h"
#include "hud/NewUI_CanShowSunToCity.h"
#include "hud/NewUI_SunToDiTuCity.h"
#include "hall/Shops.h"
#include "hud/hud_game.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

const std::string kMap = "ToPlay/ToShow/Window/Map/";
const std::string kMarker = kMap + "ChePiao";

std::string cityPath(int city) { return kMap + "Cities/City" + std::to_string(city) + "/"; }
std::string cardPath(int city) { return kMap + "Cards/Card" + std::to_string(city) + "/"; }

// The save at a level, as the end screens leave it after each win (22 stands for all won).
void setSavedLevel(int level) {
  H::ChangeLeve(level - H::ShowLeves());
  if (GameMain::Ins) GameMain::Ins->LoadAwakeConfig(H::ShowLeves());
}

// The specialty shop is built (fit-out level 1) unless asked otherwise, so its warehouse has
// room for the deliveries.
void launchAt(HudGame& g, int level, int warehouseLevel = 1) {
  g.launch([&] {
    setSavedLevel(level);
    for (int l = H::ShowTeChanDianLevel(); l < warehouseLevel; ++l) H::ChangeTeChanDianLevel();
  });
}

void openPanel(HudGame& g) {
  ASSERT_EQ(g.press("Left/B_TieLu"), "");
  g.step();
}

void closePanel(HudGame& g) {
  ASSERT_EQ(g.press("ToPlay/ToShow/Window/ToBick"), "");
  g.step();
}

NewUI_SunToDiTuCity& city(HudGame& g, int id) {
  return *g.at(cityPath(id).substr(0, cityPath(id).size() - 1))->getComponent<NewUI_SunToDiTuCity>();
}

// "SYellow SHui BHui 0.22": the three nodes' sprites (without their folder) and the line's fill.
std::string drawn(HudGame& g, int id) {
  std::string out;
  for (const char* node : {"One", "Two", "Three"}) {
    std::string sprite = g.at(cityPath(id) + node)->getComponent<engine::Image>()->sprite();
    out += sprite.substr(sprite.rfind('/') + 1) + " ";
  }
  char fill[16];
  std::snprintf(fill, sizeof fill, "%.2f", g.at(cityPath(id) + "FillE")->getComponent<engine::Image>()->fillAmount());
  return out + fill;
}

engine::Vec3 trainAt(HudGame& g, int id) { return g.at(cityPath(id) + "Train")->transform().localPosition(); }

// "北京烤鸭 驴打滚 未解锁 | 0 0": the card's three names, then its gold and wood.
std::string card(HudGame& g, int id) {
  std::string c = cardPath(id);
  return g.text(c + "Good1/Name") + " " + g.text(c + "Good2/Name") + " " + g.text(c + "Good3/Name") + " | " +
         g.text(c + "Money") + " " + g.text(c + "Wood");
}

struct Stock {
  int gold, wood, goods1, goods2, goods3;
  static Stock now() { return {H::ShowGard(), H::ShowWood(), H::ShowTeChanNumber(1), H::ShowTeChanNumber(2), H::ShowTeChanNumber(3)}; }
};

TEST(CityMap, EachCityIsDrawnForTheSavedLevel) {
  // Beijing holds levels 1 to 3 and Tianjin 4 to 6; fills 0.22 / 0.59 / 1 are the shipped layout's.
  struct Case {
    int level;
    std::string beijing, tianjin;
    const char* markerOver;  // node under the marker, or null when it is hidden
    std::string tickets;
  };
  const Case cases[] = {
      {1, "SYellow SHui BHui 0.22", "SHui SHui BHui 0.00", "Cities/City1/One", "0"},
      {2, "SRed SYellow BHui 0.59", "SHui SHui BHui 0.00", "Cities/City1/Two", "10"},
      {3, "SRed SRed BYellow 1.00", "SHui SHui BHui 0.00", "Cities/City1/Three", "30"},
      {4, "SRed SRed BRed 1.00", "SYellow SHui BHui 0.22", "Cities/City2/One", "60"},
      {6, "SRed SRed BRed 1.00", "SRed SRed BYellow 1.00", "Cities/City2/Three", "160"},
      {22, "SRed SRed BRed 1.00", "SRed SRed BRed 1.00", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("saved level " + std::to_string(c.level));
    HudGame g;
    launchAt(g, c.level);
    openPanel(g);
    EXPECT_EQ(drawn(g, 1), c.beijing);
    EXPECT_EQ(drawn(g, 2), c.tianjin);
    for (int other = 3; other <= 6; ++other) EXPECT_EQ(drawn(g, other), c.level == 22 ? "SRed SRed BRed 1.00" : "SHui SHui BHui 0.00");
    EXPECT_EQ(g.shown(kMarker), c.markerOver != nullptr);
    if (c.markerOver) {
      engine::Vec3 node = g.at(kMap + c.markerOver)->transform().position();
      engine::Vec3 marker = g.at(kMarker)->transform().position();
      EXPECT_NEAR(marker.x, node.x, 1e-3);
      EXPECT_NEAR(marker.y, node.y + NewUI_CanShowDiTuNumber::kMarkerRise, 1e-3);
      EXPECT_EQ(g.text(kMarker + "/Tag/Number"), c.tickets);
    }
  }
}

TEST(CityMap, NoTrainRunsBeforeACityIsCleared) {
  HudGame g;
  launchAt(g, 3);
  engine::Vec3 start = trainAt(g, 1);
  g.runSeconds(20);
  for (int id = 1; id <= 7; ++id) EXPECT_EQ(city(g, id).TMPqCanShow, 0) << "city " << id;
  EXPECT_FLOAT_EQ(trainAt(g, 1).x, start.x);
  EXPECT_EQ(H::ShowTeChanNumber(1), 0);
}

TEST(CityMap, WinningACitysThirdLevelTurnsItRedFillsItsCardAndStartsItsTrain) {
  HudGame g;
  launchAt(g, 3);
  openPanel(g);
  ASSERT_EQ(g.press(cityPath(1) + "CityButton"), "");
  EXPECT_EQ(card(g, 1), "北京烤鸭 驴打滚 未解锁 | 0 0");
  closePanel(g);

  setSavedLevel(4);  // the third level won
  engine::Vec3 start = trainAt(g, 1);
  openPanel(g);
  EXPECT_EQ(drawn(g, 1), "SRed SRed BRed 1.00");
  EXPECT_EQ(drawn(g, 2), "SYellow SHui BHui 0.22");
  // The card left open shows the city as it is now.
  EXPECT_TRUE(g.shown(cardPath(1)));
  EXPECT_EQ(card(g, 1), "北京烤鸭 驴打滚 冰糖葫芦 | 200 15");
  ASSERT_EQ(g.press(cityPath(2) + "CityButton"), "");
  EXPECT_EQ(card(g, 2), "未解锁 未解锁 未解锁 | 0 0");
  EXPECT_EQ(g.at(cardPath(2) + "Good1/Picture")->getComponent<engine::Image>()->sprite(), "NewUI/DiTu/Locked");
  EXPECT_EQ(g.at(cardPath(1) + "Good1/Picture")->getComponent<engine::Image>()->sprite(), "UI/TeChan/TeChan_01");

  EXPECT_EQ(city(g, 1).TMPqCanShow, 1);
  EXPECT_EQ(city(g, 2).TMPqCanShow, 0);
  g.runSeconds(5);
  engine::Vec3 one = g.at(cityPath(1) + "One")->transform().localPosition();
  EXPECT_GT(trainAt(g, 1).x, start.x);  // on its way out to the first node
  EXPECT_LT(trainAt(g, 1).x, one.x);
}

TEST(CityMap, AClearedCitysTrainDeliversOncePerTripAndBringsATrainIntoTheHall) {
  HudGame g;
  launchAt(g, 4);  // Beijing cleared: Speed 45 over three goods, 15 s legs, a stay of 25 s
  ASSERT_EQ(NewUI_SunToDiTuCity::legSeconds(city(g, 1).tmpMeData), 15);
  const double trip = 6 * 15 + 25;
  const Stock before = Stock::now();
  NpcGetOutToShow& hall = g.passengers();
  const long long trainsBefore = hall.trainsLeft;

  g.runSeconds(trip - 1);
  EXPECT_EQ(H::ShowWood(), before.wood);
  EXPECT_EQ(H::ShowTeChanNumber(1), before.goods1);
  // Reopening the panel on the way does not start a second loop.
  for (int i = 0; i < 2; ++i) {
    openPanel(g);
    closePanel(g);
  }
  EXPECT_EQ(city(g, 1).TMPqCanShow, 1);

  g.runSeconds(1.5);
  Stock after = Stock::now();
  EXPECT_EQ(after.goods1 - before.goods1, 4);
  EXPECT_EQ(after.goods2 - before.goods2, 3);
  EXPECT_EQ(after.goods3 - before.goods3, 2);
  EXPECT_EQ(after.wood - before.wood, 15);
  EXPECT_EQ(after.gold - before.gold, 200);
  EXPECT_EQ(city(g, 1).TMPqCanShow, 2);  // out again
  // The hall took the record: the platform's train is on its way in, and the banner names the city.
  EXPECT_FALSE(hall.CANgOREE);
  g.runSeconds(5.5);
  EXPECT_EQ(g.text("TrainCome/Banner/CityName"), "北京");
  g.runSeconds(60);
  EXPECT_GT(hall.trainPassengersOff, 0);
  EXPECT_EQ(hall.trainsLeft, trainsBefore + 1);

  // One delivery per trip, however often the map was refreshed.
  g.runSeconds(2 * trip - (trip + 1.5 + 5.5 + 60) - 1);
  EXPECT_EQ(H::ShowTeChanNumber(1) - before.goods1, 4);
  g.runSeconds(2);
  EXPECT_EQ(H::ShowTeChanNumber(1) - before.goods1, 8);
  EXPECT_EQ(H::ShowWood() - before.wood, 30);
}

TEST(CityMap, ATrainBackWhileThePlatformIsTakenWaitsForIt) {
  HudGame g;
  launchAt(g, 1);
  // Tianjin's train keeps Beijing's time, so both come back in the same frame.
  auto& rows = GameMain::Ins->tmpShowGKYangCheng.dataArray;
  rows[1].Speed = rows[0].Speed;
  rows[1].Time = rows[0].Time;
  setSavedLevel(7);
  openPanel(g);
  closePanel(g);
  NpcGetOutToShow& hall = g.passengers();
  g.runSeconds(6 * 15 + 25 + 1);
  EXPECT_EQ(H::ShowTeChanNumber(1), 4);
  EXPECT_EQ(H::ShowTeChanNumber(4), 4);
  EXPECT_FALSE(hall.CANgOREE);  // Beijing's train is coming in
  ASSERT_EQ(hall.trainGo.size(), 1u);
  EXPECT_EQ(hall.trainGo.front().tmpMeData.CityID, 2);
  g.runSeconds(5);
  EXPECT_EQ(g.text("TrainCome/Banner/CityName"), "北京");
  // Once Beijing's train has left, Tianjin's comes in.
  for (int s = 0; s < 100 && hall.trainsLeft == 0; ++s) g.runSeconds(1);
  ASSERT_EQ(hall.trainsLeft, 1);
  EXPECT_FALSE(hall.CANgOREE);
  g.runSeconds(5.5);
  EXPECT_EQ(g.text("TrainCome/Banner/CityName"), "天津");
}

// Every city's train comes back every few seconds, far faster than the platform lets trains
// through (about 35 s a train): the trains wait in their cities instead of queueing without end.
TEST(CityMap, TrainsWaitInTheirCitiesWhileThePlatformsQueueIsFull) {
  HudGame g;
  launchAt(g, 1);
  for (auto& row : GameMain::Ins->tmpShowGKYangCheng.dataArray) {
    row.Speed = 3;  // 1 s legs
    row.Time = 1;
  }
  setSavedLevel(22);
  openPanel(g);
  closePanel(g);
  NpcGetOutToShow& hall = g.passengers();
  size_t longest = 0, waitingInCities = 0;
  for (int s = 0; s < 600; ++s) {
    g.runSeconds(1);
    longest = std::max(longest, hall.trainGo.size());
    waitingInCities = std::max(waitingInCities, hall.trainsWaitingInCities());
  }
  EXPECT_EQ(longest, NpcGetOutToShow::kTrainQueue) << "the queue fills to its bound and no further";
  EXPECT_GE(waitingInCities, 3u);
  EXPECT_GE(hall.trainsLeft, 10);
  // Every train that came back was let in: the trips delivered are the trains that left, the
  // ones queued and the one at the platform.
  long long delivered = 0;
  for (int id = 1; id <= 7; ++id) delivered += city(g, id).TMPqCanShow - 1;
  EXPECT_LE(delivered, hall.trainsLeft + static_cast<long long>(hall.trainGo.size()) + 1);
  EXPECT_GE(delivered, hall.trainsLeft);
}

// The warehouse holds what its page shows: the specialty shop's capacity at its fit-out level
// (levels 0 and 1 hold 0 and 26 goods); a stock above it from an older save is kept, not grown.
TEST(CityMap, TheWarehouseHoldsNoMoreThanTheCapacityItsPageShows) {
  struct Case {
    int shopLevel, stockBefore, after;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 26}, Case{1, 30, 30}}) {
    HudGame g;
    launchAt(g, 4, c.shopLevel);  // Beijing cleared: 9 goods a trip of 115 s
    H::ChangeTeChanNumber(2, c.stockBefore);
    const int capacity = hall::specialtyCapacity();
    const int gold = H::ShowGard();
    EXPECT_EQ(capacity, c.shopLevel == 0 ? 0 : 26);
    for (int trip = 0; trip < 4; ++trip) {
      g.runSeconds(115);
      EXPECT_LE(hall::specialtyStock(), std::max(capacity, c.stockBefore)) << "shop level " << c.shopLevel << " trip " << trip;
    }
    g.runSeconds(10);
    EXPECT_EQ(hall::specialtyStock(), c.after) << "shop level " << c.shopLevel;
    EXPECT_GE(H::ShowGard() - gold, 4 * 200) << "the gold still comes";
  }
}

TEST(CityMap, AfterTheLastLevelEveryTrainRunsAndTheMarkerIsHidden) {
  HudGame g;
  launchAt(g, 22);
  ASSERT_EQ(H::ShowLeves(), -1);
  openPanel(g);
  EXPECT_FALSE(g.shown(kMarker));
  for (int id = 1; id <= 7; ++id) {
    EXPECT_EQ(drawn(g, id), "SRed SRed BRed 1.00") << "city " << id;
    EXPECT_EQ(city(g, id).TMPqCanShow, 1) << "city " << id;
  }
  ASSERT_EQ(g.press(cityPath(7) + "CityButton"), "");
  EXPECT_EQ(card(g, 7), "广式月饼 虾饺 凉茶 | 3350 105");
}

TEST(CityMap, OneCardIsOpenAtATime) {
  HudGame g;
  launchAt(g, 10);
  openPanel(g);
  auto openCards = [&] {
    std::string out;
    for (int id = 1; id <= 7; ++id)
      if (g.shown(cardPath(id).substr(0, cardPath(id).size() - 1))) out += std::to_string(id);
    return out;
  };
  ASSERT_EQ(g.press(cityPath(1) + "CityButton"), "");
  EXPECT_EQ(openCards(), "1");
  ASSERT_EQ(g.press(cityPath(2) + "CityButton"), "");
  EXPECT_EQ(openCards(), "2");
  EXPECT_FALSE(city(g, 1).CanShow);
  ASSERT_EQ(g.press(cityPath(2) + "CityButton"), "");  // the same city again closes its card
  EXPECT_EQ(openCards(), "");
  EXPECT_FALSE(city(g, 2).CanShow);

  ASSERT_EQ(g.press(cityPath(3) + "CityButton"), "");
  ASSERT_EQ(g.press(cardPath(3) + "CloseMe"), "");
  EXPECT_EQ(openCards(), "");
  ASSERT_EQ(g.press(cityPath(3) + "CityButton"), "");  // opens again at once
  EXPECT_EQ(openCards(), "3");

  // A tap on the map beside the card closes it: the top-left corner, above the first city.
  engine::Rect map = engine::RectTransform::of(*g.at(kMap + "CloseAll"))->screenRect();
  engine::clickAt(*g.world, {map.x + 10, map.y + map.height - 6});
  EXPECT_EQ(openCards(), "");
  EXPECT_FALSE(city(g, 3).CanShow);
}

TEST(CityMap, EveryLegOfATrainTakesTimeEvenWhenTheCitySpeedIsShort) {
  // Legs are Speed / goods in whole seconds, at least 1; a trip is six legs and the stay.
  struct Case {
    int speed, stay;
    double trip;
  };
  const Case cases[] = {{10, 5, 23}, {2, 0, 6}, {0, 1, 7}, {-4, 2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Speed " + std::to_string(c.speed) + ", Time " + std::to_string(c.stay));
    HudGame g;
    launchAt(g, 1);
    ItemGKYangCHneg& row = GameMain::Ins->tmpShowGKYangCheng.dataArray[0];
    row.Speed = c.speed;
    row.Time = c.stay;
    setSavedLevel(4);
    openPanel(g);  // the refresh that starts Beijing's train
    const int goods = H::ShowTeChanNumber(1);
    g.runSeconds(c.trip - 0.5);
    EXPECT_EQ(H::ShowTeChanNumber(1) - goods, 0);
    g.runSeconds(1);
    EXPECT_EQ(H::ShowTeChanNumber(1) - goods, 4);
    g.runSeconds(c.trip);
    EXPECT_EQ(H::ShowTeChanNumber(1) - goods, 8);
    EXPECT_EQ(city(g, 1).TMPqCanShow, 3);
  }
}

// While the panel is away nobody sees the map, and its trains only keep their time: a train shown
// again mid-leg stands where the leg has brought it, and from then on it is where, and delivers
// when, a train watched all along would.
TEST(CityMap, ATrainOffScreenIsWhereAWatchedOneWouldBeWhenThePanelOpens) {
  struct Sample {
    engine::Vec3 at;
    int goods;
  };
  auto play = [](bool closeAWhile) {
    HudGame g;
    launchAt(g, 1);
    ItemGKYangCHneg& row = GameMain::Ins->tmpShowGKYangCheng.dataArray[0];
    row.Speed = 10;  // legs of 3 s
    row.Time = 5;
    setSavedLevel(4);
    openPanel(g);  // starts Beijing's train
    // Out of sight from its first second to the middle of its second leg (one frame a press).
    g.runSeconds(1);
    if (closeAWhile) closePanel(g); else g.step();
    g.runSeconds(3.5);
    if (closeAWhile) openPanel(g); else g.step();
    std::vector<Sample> seen;
    for (int i = 0; i < 60; ++i) {
      seen.push_back({trainAt(g, 1), H::ShowTeChanNumber(1)});
      g.runSeconds(0.5);
    }
    return seen;
  };
  const std::vector<Sample> watched = play(false), hidden = play(true);
  ASSERT_EQ(watched.size(), hidden.size());
  EXPECT_EQ(watched.back().goods - watched.front().goods, 4) << "one trip delivered";
  for (size_t i = 0; i < watched.size(); ++i) {
    SCOPED_TRACE("sample " + std::to_string(i));
    EXPECT_TRUE(engine::approxEqual(hidden[i].at, watched[i].at, 1e-3f));
    EXPECT_EQ(hidden[i].goods, watched[i].goods);
  }
}

TEST(CityMap, ACityWithoutAUsableRowIsReportedAndTheOthersStillRun) {
  HudGame g;
  launchAt(g, 1);
  auto& rows = GameMain::Ins->tmpShowGKYangCheng.dataArray;
  rows[2].SpecialtyID.pop_back();  // Xi'an with two levels
  rows[4].number = {4};            // Nanjing with one amount for three goods
  rows.pop_back();                 // no Guangzhou
  setSavedLevel(22);
  engine::LogCapture log;
  openPanel(g);
  EXPECT_TRUE(log.contains("Release/GKYangCheng: row 2 (CityID 3): SpecialtyID has 2 entries, the map needs 3"));
  EXPECT_TRUE(log.contains("Release/GKYangCheng: row 4 (CityID 5): number has 1 entries for 3 specialties"));
  EXPECT_TRUE(log.contains("Release/GKYangCheng: no row for city 7 (the table has 6 rows)"));
  for (int id : {1, 2, 4, 6}) {
    EXPECT_EQ(drawn(g, id), "SRed SRed BRed 1.00") << "city " << id;
    EXPECT_EQ(city(g, id).TMPqCanShow, 1) << "city " << id;
  }
  for (int id : {3, 5, 7}) {
    EXPECT_EQ(drawn(g, id), "SHui SHui BHui 0.00") << "city " << id;
    EXPECT_EQ(city(g, id).TMPqCanShow, 0) << "city " << id;
  }
  ASSERT_EQ(g.press(cityPath(7) + "CityButton"), "");
  EXPECT_EQ(card(g, 7), "未解锁 未解锁 未解锁 | 0 0");

  // Reported once, not at every opening.
  log.clear();
  closePanel(g);
  openPanel(g);
  EXPECT_FALSE(log.contains("Release/GKYangCheng"));
}

}  // namespace
