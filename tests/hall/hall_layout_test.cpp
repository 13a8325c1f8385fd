// The hall's layout: the shipped one runs, and layouts the hall cannot run are refused by name.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "hall/HallLayout.h"

namespace {

// Tests the hall's layout from two sides: the shipped JSON loads and keeps a few ground rules, and
// broken copies of it are refused with text that points at the broken part. shipped() returns the
// document by value, so an edit made by one case cannot reach another. validateHallLayout gives
// the problems as a list of strings, while parseHallLayout must throw an AssetError for the same
// document. The edits reach into the shipped layout by key and index, so a case depends on that
// layout still having the entry it changes.
nlohmann::json shipped() {
  engine::Assets assets;
  return *assets.jsonOrThrow("Hall/HallLayout");
}

TEST(HallLayout, TheShippedLayoutRunsWithRoomsAboveFloorOne) {
  engine::Assets assets;
  HallLayout l = loadHallLayout(assets);
  EXPECT_FALSE(l.security.queue.empty());
  EXPECT_EQ(l.ticketOffice.floor, 2);
  for (const auto& s : l.shops) EXPECT_GE(s.floor, 2) << s.kind;
  // Floors are stored in order, so floor f sits at index f - 1: floors[0] is floor 1 and floors[3]
  // is floor 4.
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(l.elevator.floors[f - 1].floor, f);
}

TEST(HallLayout, ALayoutTheHallCannotRunIsRefusedNamingWhatIsWrong) {
  // `what` only labels a failure, `edit` breaks the document in place, and `problem` is a fragment
  // that some reported problem must contain.
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    const char* problem;
  };
  // Paths in the expected text count from 0, but windows and floors are numbered from 1:
  // windows[1] is "window 2", and erase(3) drops the fourth floor entry, so floor 4 is reported.
  const Case cases[] = {
      {"security queue without spots", [](auto& j) { j["security"]["queue"] = nlohmann::json::array(); },
       "security.queue: the security queue needs at least one spot"},
      {"a window queue without spots", [](auto& j) { j["ticketOffice"]["windows"][1]["queue"] = nlohmann::json::array(); },
       "ticketOffice.windows[1].queue: window 2's queue needs at least one spot"},
      {"a shop on floor 1", [](auto& j) { j["shops"][0]["floor"] = 1; },
       "shops[0].floor: floor 1 is not served"},
      {"the office on floor 1", [](auto& j) { j["ticketOffice"]["floor"] = 1; },
       "ticketOffice.floor: floor 1 is not served"},
      {"equal camera distances", [](auto& j) { j["camera"]["minDistance"] = 12; j["camera"]["maxDistance"] = 12; },
       "camera: minDistance and maxDistance are both 12"},
      {"a floor without car spots", [](auto& j) { j["elevator"]["floors"][2]["inCar"] = nlohmann::json::array(); },
       "elevator.floors[2].inCar: the car needs at least one spot"},
      {"a floor missing", [](auto& j) { j["elevator"]["floors"].erase(3); }, "elevator.floors: floor 4 has no elevator hall"},
      {"a point that is not one", [](auto& j) { j["gate"]["entry"] = "here"; }, "gate.entry: a point is"},
      {"a missing spot", [](auto& j) { j["security"].erase("scanner"); }, "security.scanner: missing"},
      {"two shops of a kind", [](auto& j) { j["shops"][1]["kind"] = j["shops"][0]["kind"]; }, "shops[1].kind: the hall has one"},
      {"a car that never moves", [](auto& j) { j["elevator"]["speed"] = 0; }, "elevator.speed: the car must move"},
      {"a shop queue without spots", [](auto& j) { j["shops"][2]["queue"] = nlohmann::json::array(); },
       "shops[2].queue: the shop's queue needs at least one spot"},
      {"a shop missing", [](auto& j) { j["shops"].erase(4); }, "shops: the hall has no"},
      {"the coffee counter's places", [](auto& j) {
         // The shop is found by its kind, so the case does not depend on its index, and the
         // expected text leaves the index out. The erase shortens that shop's counterTiers, not
         // the array being looped over, so the loop stays valid.
         for (auto& s : j["shops"]) if (s["kind"] == "Coffee") s["counterTiers"].erase(0);
       }, "the Coffee counter moves between 2 places, not 1"},
      {"the snack shop's waypoint", [](auto& j) {
         // Erasing a key of one shop leaves the shops array itself intact. The fragment starts at
         // the dot because the shop's index is not fixed here.
         for (auto& s : j["shops"]) if (s["kind"] == "XiaoMaiDian") s.erase("secondCounter");
       }, ".secondCounter: missing"},
      {"too few ATM digits", [](auto& j) { j["atm"]["digits"] = 3; }, "atm.digits: the balance shows up to four digits"},
      {"a train that never moves in", [](auto& j) { j["platform"]["trainAt"] = j["platform"]["trainAway"]; },
       "platform.trainAt: the train's platform place is its away place"},
      {"stage 3 with three doors", [](auto& j) { j["platform"]["doors3"].erase(0); }, "platform.doors3: stage 3 has four doors"},
      {"a camera starting outside its bounds", [](auto& j) { j["camera"]["start"] = {60, 2, -10}; },
       "camera.start: the offset"},
      {"a camera behind the hall", [](auto& j) { j["camera"]["start"][2] = 5; }, "camera.start: the camera stands in front"},
      {"a tap area without a size", [](auto& j) { j["atm"]["tap"]["size"] = {0, 1, 0.2}; },
       "atm.tap.size: a tap area needs a width and a height above 0"},
      {"a spawn spot no float holds", [](auto& j) { j["entrance"]["spawn"][0] = 1e300; },
       "entrance.spawn: a point's numbers lie within"},
      {"a spot far out of the hall", [](auto& j) { j["security"]["queue"][0][1] = -2e6; },
       "security.queue[0]: a point's numbers lie within"},
      {"a speed no float holds", [](auto& j) { j["elevator"]["speed"] = 1e300; }, "elevator.speed: a number within"},
      {"camera bounds past any float", [](auto& j) { j["camera"]["bounds"][1] = 1e300; }, "camera.bounds: bounds lie within"},
  };
  for (const auto& c : cases) {
    nlohmann::json j = shipped();
    c.edit(j);
    auto problems = validateHallLayout(j);
    // One edit may raise several problems, so a match anywhere in the list is enough, in any
    // position.
    bool found = std::any_of(problems.begin(), problems.end(),
                             [&](const std::string& p) { return p.find(c.problem) != std::string::npos; });
    // problems[0] is read only when the list is not empty; an edit that raised nothing prints "no
    // problem" instead.
    EXPECT_TRUE(found) << c.what << ": got " << (problems.empty() ? std::string("no problem") : problems[0]);
    EXPECT_THROW(parseHallLayout(j, "Hall/HallLayout.json"), engine::AssetError) << c.what;
  }
  // The control for the table: with no edit there are no problems, so those found above come from
  // the edits.
  EXPECT_TRUE(validateHallLayout(shipped()).empty());
}

TEST(HallLayout, TheErrorNamesTheFileAndEveryProblem) {
  nlohmann::json j = shipped();
  // Two unrelated parts are broken at once, so a check that stopped at the first problem would
  // leave one of the names below out of the message.
  j["security"]["queue"] = nlohmann::json::array();
  j["gate"]["exit"] = nlohmann::json::array();
  try {
    parseHallLayout(j, "Hall/HallLayout.json");
    // Reached only if nothing was thrown. FAIL() records a fatal failure and returns from the
    // test, so the catch below does not swallow it.
    FAIL();
  } catch (const engine::AssetError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("Hall/HallLayout.json"), std::string::npos);
    EXPECT_NE(m.find("security.queue"), std::string::npos);
    EXPECT_NE(m.find("gate.exit"), std::string::npos);
  }
}

}  // namespace
