// The hall's scene wiring: a part never set is reported once, naming it; a part that was set and
// is gone stays silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "hall/HallWiring.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

// Counts by level and not by text, so an error from any part of the hall is noticed, not only the
// wiring report.
size_t errors(const engine::LogCapture& log) {
  size_t n = 0;
  for (const auto& line : log.lines())
    if (line.level == engine::LogLevel::Error) ++n;
  return n;
}

TEST(HallWiring, TheShippedHallIsWiredWhole) {
  // Started before the hall is built, so that messages from the building itself are caught too.
  engine::LogCapture log;
  HallWorld h;
  EXPECT_EQ(checkHallWiring(*h.root), std::vector<std::string>{});
  EXPECT_FALSE(log.contains("wired wrong"));
}

TEST(HallWiring, PartsNeverSetAreNamedInOneErrorOncePerWorld) {
  HallWorld h;
  // Setting a part to null stands for never wired, which is different from a part that was set and
  // then destroyed. An empty waypoint list counts as missing as well.
  h.root->tmpJianPiao = nullptr;
  h.security().tmpBagDian = nullptr;
  h.manager().AllcANgO.clear();
  engine::LogCapture log;
  const std::vector<std::string> missing = checkHallWiring(*h.root);
  // The names come in the order of the check, not the order in which the parts were taken away
  // above.
  EXPECT_EQ(missing, (std::vector<std::string>{"PassengerManager.AllcANgO (the entrance waypoints)",
                                               "Security.tmpBagDian (the bag pickup spot)",
                                               "Hall.tmpJianPiao (the ticket gate)"}));
  EXPECT_EQ(log.count("hall: the scene is wired wrong; missing: "), 1u);
  EXPECT_TRUE(log.contains("Security.tmpBagDian (the bag pickup spot)"));
  checkHallWiring(*h.root);
  EXPECT_EQ(log.count("wired wrong"), 1u) << "the same report is made once per world";
}

TEST(HallWiring, APartThatIsGoneStaysSilentAndThePassengersGoOnWithoutIt) {
  HallWorld h;
  h.step();
  engine::Ref<NPCgo_2D> p = &h.spawn();
  h.world->destroy(&h.gate().gameObject());
  h.step();
  engine::LogCapture log;
  // The returned list is compared as well as the log, because a quiet log could also mean that the
  // report had already been made.
  EXPECT_EQ(checkHallWiring(*h.root), std::vector<std::string>{});
  h.seconds(60);  // the passenger reaches the office and finds no gate
  EXPECT_EQ(errors(log), 0u);
  EXPECT_FALSE(log.contains("wired wrong"));
}

}  // namespace
