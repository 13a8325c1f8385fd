// Trains at the platform: a city train plays its arrival, moves in, opens the doors, lets its
// passengers off one a second and leaves; a second train waits its turn; each hall stage has its
// own train and doors.
#include <gtest/gtest.h>

#include "engine/skeleton.h"
#include "hall/HallFacts.h"
#include "hall/RoomToChuZhan.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

// Only the id and the name are filled in: the tests tell trains apart by CityID, in the queue and
// in the banners.
TrainGoShowData city(int id) {
  TrainGoShowData r;
  r.tmpMeData.CityID = id;
  r.tmpMeData.CityName = "城市" + std::to_string(id);
  return r;
}

struct TrainHall : HallWorld {
  // The upper number is never drawn: {2, 3} always gives two passengers and {0, 1} none, which is
  // what lets the tests check exact counts and times.
  explicit TrainHall(int from, int to)
      : HallWorld([=](config::ConfigSet& s) { s.tmpALLDataTOConfig.NpcDaoZhanNumber = {from, to}; }) {
    // One frame runs before the listeners are added, so banners and staying count only what is
    // raised after it.
    step();
    auto& facts = world->service<HallFacts>();
    subscriptions.add(facts.trainArrived, [this](const ItemGKYangCHneg& c) { banners.push_back(c.CityID); });
    subscriptions.add(facts.trainComing, [this] { ++staying; });
  }
  // Read afresh at each call, because a change of hall stage points Train at another object.
  engine::GameObject& train() const { return *manager().Train.get(); }
  RoomToChuZhan& platform() const { return *root->tmpChuZhan.get(); }
  std::vector<int> banners;
  int staying = 0;
  // Declared last, so it is destroyed before the counters its handlers write to and before the
  // world in the base class.
  Subscriptions subscriptions;
};

TEST(Trains, ATrainArrivesLetsItsPassengersOffOneASecondAndLeavesThenTheQueuedOneComes) {
  TrainHall h(2, 3);  // always two passengers
  NpcGetOutToShow& m = h.manager();
  // Copied before any train moves: One is the place out of sight, Two the place at the platform.
  const engine::Vec3 away = m.One, at = m.Two;
  const engine::Vec3 doorShut = h.platform().OndDoor->transform().localPosition();
  m.CanShowTrain(city(1));
  m.CanShowTrain(city(2));
  EXPECT_FALSE(m.CANgOREE);
  EXPECT_EQ(h.staying, 1);
  ASSERT_EQ(m.trainGo.size(), 1u) << "the first train is never queued";
  EXPECT_EQ(m.trainGo[0].tmpMeData.CityID, 2);
  // The waits add up. The checks fall 5.05, 15.05, 15.65, 16.65, 17.65, 21.25 and 34.25 s after
  // the first call, each a little past its event, so changing one wait shifts every check below
  // it.
  h.seconds(5.05);
  EXPECT_EQ(h.banners, (std::vector<int>{1})) << "the banner after 5 s of sounds";
  h.seconds(10.0);
  EXPECT_EQ(h.train().transform().localPosition(), at) << "in after 10 s";
  h.seconds(0.6);
  EXPECT_EQ(h.platform().OndDoor->transform().localPosition(), h.platform().OneDoor1) << "stage 1 doors open";
  EXPECT_EQ(m.trainPassengersOff, 0);
  h.seconds(1.0);
  EXPECT_EQ(m.trainPassengersOff, 1);
  h.seconds(1.0);
  EXPECT_EQ(m.trainPassengersOff, 2);
  h.seconds(3.6);
  EXPECT_EQ(h.platform().OndDoor->transform().localPosition(), doorShut) << "closed 3.5 s after the last";
  h.seconds(13.0);
  EXPECT_EQ(m.trainsLeft, 1);
  EXPECT_EQ(h.staying, 2) << "the queued train's arrival began";
  EXPECT_EQ(m.trainGo.size(), 1u) << "it stays listed until it leaves";
  EXPECT_FALSE(m.CANgOREE);
  ASSERT_TRUE(h.until([&] { return m.trainsLeft == 2; }, 60));
  EXPECT_TRUE(m.trainGo.empty());
  EXPECT_TRUE(m.CANgOREE);
  EXPECT_EQ(h.train().transform().localPosition(), away);
  EXPECT_EQ(h.banners, (std::vector<int>{1, 2}));
  // The train passengers walk the platform's way out and leave the hall.
  EXPECT_TRUE(h.until([&] { return h.manager().tmpPeopleFather->children().empty(); }, 120));
}

TEST(Trains, ATrainWithNobodyToLetOffLeavesAsSoonAsItsDoorsOpen) {
  TrainHall h(0, 1);
  NpcGetOutToShow& m = h.manager();
  m.CanShowTrain(city(1));
  // 5 s of sounds and 10 s of moving in bring the train to the platform just before this ends.
  h.seconds(15.1);
  EXPECT_EQ(m.trainPassengersOff, 0);
  h.seconds(17);
  EXPECT_EQ(m.trainsLeft, 1);
}

TEST(Trains, EachHallStageHasItsTrainAndStageThreeAnimatesItsFourDoors) {
  TrainHall h(1, 2);
  NpcGetOutToShow& m = h.manager();
  m.CanShowTrain(city(1));
  h.seconds(15.1);  // standing at the platform
  // Held as a reference to the object itself, since h.train() returns another one once the stage
  // changes.
  engine::GameObject& stageOne = h.train();
  HuoAllData::ChangeDatingLeve(1);
  HuoAllData::ChangeDatingLeve(1);  // stage 3
  ASSERT_EQ(HuoAllData::ShowDaTingLeves(), 3);
  // Stage 3 uses the object called Train4; the number in the name is not the stage.
  EXPECT_EQ(m.Train.get(), m.Train4.get());
  EXPECT_FALSE(stageOne.activeSelf());
  EXPECT_EQ(h.train().transform().localPosition(), m.Two) << "the new train stands where the old one stood";
  EXPECT_TRUE(h.platform().Level3->activeSelf());
  EXPECT_FALSE(h.platform().Leve11->activeSelf());
  // The second train must find the platform free. Called earlier it would be queued, and 15.1 s
  // later its doors would not be opening.
  ASSERT_TRUE(h.until([&] { return m.trainsLeft == 1; }, 60));
  m.CanShowTrain(city(2));
  h.seconds(15.1);
  auto* doors = h.platform().plexaArmature1.get();
  ASSERT_TRUE(doors);
  // At this stage the opening shows as a clip on the armature, where stage 1 is checked by the
  // position of OndDoor.
  EXPECT_EQ(doors->currentClip(0), "kaimen");
}

}  // namespace
