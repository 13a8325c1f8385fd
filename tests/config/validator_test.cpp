// The validator on the shipped configuration with one thing broken at a time: each breakage is
// reported with the asset, the row and the field.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/config/config_set.h"
#include "core/config/lookups.h"
#include "core/config/validator.h"

namespace {

// Loads the shipped files once, on the first call, and shares the result among the tests. It is
// handed out as const, so a test that wants to change something has to take a copy.
const config::ConfigSet& shipped() {
  static const config::ConfigSet set = [] {
    engine::Assets assets(engine::Assets::defaultRoot());
    config::ConfigSet s = config::loadConfigSet(assets);
    s.tmpNPCConfig.reset();  // the hall's templates are checked by their own cases below
    return s;
  }();
  return set;
}

// Puts each issue on a line of its own, so one search covers them all and a failed check can print
// the full list. No issues give an empty string.
std::string allText(const std::vector<config::ConfigIssue>& issues) {
  std::string out;
  for (const auto& i : issues) out += i.text() + "\n";
  return out;
}

TEST(ConfigValidator, EachBrokenRuleIsNamedWhereItBreaks) {
  // breakIt changes one thing in a copy of the shipped set, and expected is text that the report
  // must then contain. It may be just the start of a message.
  struct Case {
    const char* what;
    std::function<void(config::ConfigSet&)> breakIt;
    std::string expected;
  };
  // Row indexes count from 0 and match the level in the level tables, so erasing index 17 removes
  // level 17. Ids start at 1, so skin index 2 must say 3. Windows are counted from 1 but their
  // times from 0, so a third window needs Speed[2]. City 3 lists goods 7, 8 and 9; swapping the
  // last two leaves 9 where 8 belongs. The train count range excludes its upper end, so {5, 5}
  // holds no value.
  const Case cases[] = {
      {"a missing facility level",
       [](auto& c) { c.tmpShowKFC.dataArray.erase(c.tmpShowKFC.dataArray.begin() + 17); },
       "Release/KFC: Level: no row for level 17 (every level 0 to 30 needs one)"},
      {"level 0 read from a row of another level",
       [](auto& c) { c.tmpShowCoffee.dataArray[0].Level = 1; },
       "Release/CoffeeShop: row 0 (Level 1): Level: the first row is the one used at level 0 and must say 0, says 1"},
      {"an ATM step of zero seconds",
       [](auto& c) { c.tmpATMData.dataArray[4].Time = 0; },
       "Release/ATM: row 4 (Level 4): Time: must not be 0 (the game divides by it)"},
      {"a lottery wood divisor of zero",
       [](auto& c) { c.tmpShowGG.dataArray[5].Wood = 0; },
       "Release/ToGuangGao: row 5 (ID 6): Wood: must not be 0 (the game divides by it)"},
      {"a timed step without a time",
       [](auto& c) { c.tmpShowCp.dataArray[10].DecorateTime = 0; },
       "Release/CSB: row 10 (Level 10): DecorateTime: a timed step (figure 1) needs a time above 0, has 0"},
      {"a timed step without a diamond price",
       [](auto& c) { c.tmpShowKFCPeo.dataArray[20].Diamond = 0; },
       "Release/KFCPeo: row 20 (Level 20): Diamond: a timed step (figure 1) needs a diamond price above 0, has 0"},
      {"a hire that takes effect at once",
       [](auto& c) { c.tmpShowXiaoMaiDianPeo.dataArray[0].figure = 0; },
       "Release/XiaoMaiDianPeoPle: row 0 (Level 0): figure: the hire from level 0 is always timed and needs figure 1, has 0"},
      {"wood on a training step",
       [](auto& c) { c.tmpShowTeChanDianPeo.dataArray[3].Wood = 40; },
       "Release/TeChanDianPeoPle: row 3 (Level 3): Wood: a training asks for gold only and would still take 40 wood; must be 0"},
      {"a task reward that does not exist",
       [](auto& c) { c.tmpRenWu2.dataArray[2].ItemID = 1999; },
       "Release/RenWu2: row 2 (ID 3): ItemID: reward id 1999 has no row in Release/WPB"},
      {"a hall-stage reward on the sign-in",
       [](auto& c) { c.tmpShowQD.dataArray[6].items = 1030; },
       "Release/QDB: row 6 (Day 7): items: reward id 1030 is not paid by the sign-in"},
      {"a task on the ticket gate hall",
       [](auto& c) { c.tmpRenWu3.dataArray[0].Tasktype = 32; },
       "Release/RenWu3: row 0 (ID 1): Tasktype: type 32 waits for the ticket gate hall to rise, which never happens"},
      {"more daily tasks drawn than the pool holds",
       [](auto& c) { c.tmpALLDataTOConfig.RenWuNumber = 40; },
       "Release/DataToAll: RenWuNumber: 40 distinct daily tasks are drawn each day, the pool Release/RenWu1 has 17"},
      {"a window count without its service times",
       [](auto& c) { c.tmpShowPiaoConfig.dataArray[12].LeveNumbewr = 3; },
       "Release/ShowPiao: row 12 (Level 12): Speed[2]: window 3 is open at this level and needs a service time above 0, has 0"},
      {"a ticket-hall tutorial asking for less than the step costs",
       [](auto& c) { c.tmpShowPiaoConfig.dataArray[0].Wood = 5; },
       "Release/ShowPiao: row 0 (Level 0): Wood: the tutorial offers the level 1 upgrade (Wood 30) once the player has row 0's 5"},
      {"a city delivering a good of another city",
       [](auto& c) { c.tmpShowGKYangCheng.dataArray[1].SpecialtyID[0] = 1; },
       "Release/GKYangCheng: row 1 (CityID 2): SpecialtyID[0]: good 1 comes from city 1 in Release/TeChanDianWP"},
      {"a city's levels out of order",
       [](auto& c) { std::swap(c.tmpShowGKYangCheng.dataArray[2].SpecialtyID[1], c.tmpShowGKYangCheng.dataArray[2].SpecialtyID[2]); },
       "Release/GKYangCheng: row 2 (CityID 3): SpecialtyID[1]: the map takes the ids for levels in city order, so this must be level 8, is 9"},
      {"a city with two levels",
       [](auto& c) { c.tmpShowGKYangCheng.dataArray[4].SpecialtyID.pop_back(); },
       "Release/GKYangCheng: row 4 (CityID 5): SpecialtyID: the map and the train banner show three goods, the list has 2"},
      {"a city train whose legs would take no time",
       [](auto& c) { c.tmpShowGKYangCheng.dataArray[0].Speed = 2; },
       "Release/GKYangCheng: row 0 (CityID 1): Speed: must be at least 3, is 2"},
      {"a short tutorial",
       [](auto& c) { c.tmpXSYD.dataArray.resize(30); },
       "Release/XSYD: dataArray: has 30 rows, needs at least 46 (the tutorial steps show rows 0 to 19 and 41 to 45)"},
      {"a fragment cost table one level short",
       [](auto& c) { c.tmpShowJSSJ.dataArray.pop_back(); },
       "Release/JSSJ: dataArray: has 9 rows, needs at least 10 (a cost row for every level below the cap of 10)"},
      {"a free fragment upgrade",
       [](auto& c) { c.tmpShowJSSJ.dataArray[3].NumberToZD = 0; },
       "Release/JSSJ: row 3: NumberToZD"},
      {"a prop array one level short",
       [](auto& c) { c.tmpDaoJuConfig.zhadan.TimeToPlay.pop_back(); },
       "DaoJuConfig/DaoJu: zhadan.TimeToPlay: needs an entry for every level 0 to 10 (11), has 10"},
      {"a skin out of its place",
       [](auto& c) { c.tmpPiFuConfig.TrainFbx[2].TrainID = 4; },
       "PifuConfig/PiFu: TrainFbx[2]: skin id n sits at index n - 1; must be 3, is 4"},
      {"a train count range that holds no value",
       [](auto& c) { c.tmpALLDataTOConfig.NpcDaoZhanNumber = {5, 5}; },
       "Release/DataToAll: NpcDaoZhanNumber: a count is drawn from [5, 5), which must hold at least one value from 0 up"},
      {"a hall camera that cannot pan",
       [](auto& c) { c.tmpALLDataTOConfig.CanPlayFloat = 0; },
       "Release/DataToAll: CanPlayFloat"},
  };
  // The unbroken set must give no issues, or a message found below could have been there before
  // the breakage. ASSERT stops the test in that case.
  ASSERT_TRUE(config::validate(shipped()).empty()) << allText(config::validate(shipped()));
  for (const Case& c : cases) {
    // Every case starts from a new copy, so breakages do not add up from one case to the next.
    config::ConfigSet broken = shipped();
    c.breakIt(broken);
    std::string found = allText(config::validate(broken));
    // Searches for the message instead of comparing the whole report, because one breakage may
    // upset more than one rule.
    EXPECT_NE(found.find(c.expected), std::string::npos) << c.what << "\nexpected: " << c.expected << "\n   found:\n" << found;
    // The throwing form must refuse the same set that the listing form reports on.
    EXPECT_THROW(config::validateOrThrow(broken), config::ConfigValidationError) << c.what;
  }
}

TEST(ConfigValidator, StaffModelsAreCheckedAgainstTheHallsTemplates) {
  config::ConfigSet c = shipped();
  // shipped() has cleared the templates, so an empty set is put in and filled by hand. The names
  // are mere placeholders; what matters in this test is how many each list has.
  c.tmpNPCConfig = AllPeoPleConfig{};
  c.tmpNPCConfig->tmpALLNpcToChangKe = {"Hall/People/ChengKe0"};
  c.tmpNPCConfig->tmpALLNpcToJianPiao = {"a", "b", "c"};
  c.tmpNPCConfig->tmpALLAnJianPeo = {"a", "b", "c"};
  // Six names, because each ticket window takes two clerks and the shipped table opens up to three
  // windows.
  c.tmpNPCConfig->tmpALLShouPiaoPeo = {"1", "2", "3", "4", "5", "6"};
  // The five shop lists get three names each, enough for the highest template number that their
  // staff tables pick.
  for (auto* list : {&c.tmpNPCConfig->tmpALLNpcTokfc, &c.tmpNPCConfig->tmpALLNpcToCoffee, &c.tmpNPCConfig->tmpChaPuDianYuan,
                     &c.tmpNPCConfig->tmpXmdDianYuan, &c.tmpNPCConfig->tmpTeChanDianDianYuan})
    *list = {"one", "two", "three"};
  // Shows that these counts are sufficient, so the two reports below can only come from the
  // entries removed next.
  EXPECT_TRUE(config::validate(c).empty()) << allText(config::validate(c));

  // One name goes from each of two lists before a single validation, so both reports must appear
  // together: the validator does not stop at the first problem it meets.
  c.tmpNPCConfig->tmpChaPuDianYuan.pop_back();
  c.tmpNPCConfig->tmpALLShouPiaoPeo.pop_back();
  std::string found = allText(config::validate(c));
  // Template numbers count from 1, so template 3 needs three names and finds two. The report names
  // the first row affected and only counts the other 9, instead of repeating itself for each.
  EXPECT_NE(found.find("Release/CSBPeoPle: row 21 (Level 21): tmpAllNumber: picks clerk template 3, and Release/NPC tmpChaPuDianYuan lists 2 (9 more rows pick a template beyond the list)"),
            std::string::npos) << found;
  // Three windows at two clerks each need 6 names, and 5 are left.
  EXPECT_NE(found.find("Release/ShowPiao: row 21 (Level 21): LeveNumbewr: 3 windows need 6 ticket clerk templates, Release/NPC has 5"),
            std::string::npos) << found;
}

}  // namespace
