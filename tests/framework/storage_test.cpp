// Stored values and the stored linked list over the preferences store, across a reopening of the
// store, and a damaged list read safely.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "framework/slink_list.h"
#include "framework/storage.h"
#include "support/temp_dir.h"

namespace {

using namespace VURovev::Common;

// A store on disk that can be closed and opened again, as a restart would.
struct Disk {
  // The order of these three matters: the store refers to prefs, and prefs has its file in dir.
  // Destruction runs in reverse, so the file is closed before its directory goes.
  test_support::TempDir dir;
  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::open(dir.path() / "prefs.db");
  std::unique_ptr<PlexaStorage> store = std::make_unique<PlexaStorage>(*prefs);

  // Saves, then closes the store before the preferences it refers to. Both are gone before the
  // file is opened again, so later reads come from disk and not from values held in memory.
  void reopen() {
    store->Save();
    store.reset();
    prefs.reset();
    prefs = engine::PrefsStore::open(dir.path() / "prefs.db");
    store = std::make_unique<PlexaStorage>(*prefs);
  }
  bool has(const std::string& key) const { return prefs->hasKey(key); }
  std::string text(const std::string& key) const { return prefs->getString(key, "<none>"); }
};

struct Hero : SStruct {
  std::shared_ptr<SInt> level;
  std::shared_ptr<SString> name;
  std::shared_ptr<SFloat> speed;
  std::shared_ptr<SInt> wrongDefault;
  int count = 0;
  // Names each field once for the record code, which creates the objects behind the pointers and
  // binds them to keys. The third argument, where present, is the default.
  void Fields(FieldList& f) override {
    f("level", level, 1);
    f("name", name);
    f("speed", speed, 2.5f);
    f("wrongDefault", wrongDefault, 7.5f);  // a float default on an int field gives 0
    // A plain int cannot be stored. It is listed on purpose so that the report about it can be
    // checked.
    f("count", count);
  }
};

// A record inside a record, to show that keys, defaults and deletion reach the inner fields.
struct Party : SStruct {
  std::shared_ptr<Hero> leader;
  std::shared_ptr<SInt> gold;
  void Fields(FieldList& f) override {
    f("leader", leader);
    f("gold", gold);
  }
};

TEST(StoredValues, ReadDefaultsWriteOnlyChangesAndSurviveARestart) {
  Disk disk;
  SInt coins;
  // Set before Init, so the value read for a missing key is 5 and not 0.
  coins.SetDef(5);
  coins.Init(disk.store.get(), "coins");
  EXPECT_EQ(coins.Value(), 5);
  coins.SetValue(5);
  EXPECT_FALSE(disk.has("coins"));  // the same value writes nothing
  coins.SetValue(6);
  EXPECT_EQ(disk.prefs->getInt("coins"), 6);

  SString title;
  title.Init(disk.store.get(), "title");
  EXPECT_EQ(title.Value(), std::nullopt);
  title.SetValue("站长");
  SFloat volume;
  volume.SetDef(0.5f);
  volume.Init(disk.store.get(), "volume");
  volume.SetValue(0.3f);

  disk.reopen();
  // No default is set this time, so a 6 can only have come from the store.
  SInt coins2;
  coins2.Init(disk.store.get(), "coins");
  SString title2;
  title2.Init(disk.store.get(), "title");
  SFloat volume2;
  volume2.SetDef(0.5f);
  volume2.Init(disk.store.get(), "volume");
  EXPECT_EQ(coins2.Value(), 6);
  EXPECT_EQ(title2.Value(), "站长");
  // An exact comparison: the float must come back with the same bits, not merely close to 0.3.
  EXPECT_EQ(volume2.Value(), 0.3f);

  volume2.Delete();
  EXPECT_FALSE(disk.has("volume"));
  // Delete removes the key and also puts the value in memory back to its default.
  EXPECT_EQ(volume2.Value(), 0.5f);
}

TEST(StoredValues, UnboundValuesKeepTheirDefaultsAndTouchNoStore) {
  SInt i;
  i.SetDef(3);
  i.Read();
  i.SetValue(9);
  i.Delete();
  // Without a store the Delete still brings back the default, whatever was set before it.
  EXPECT_EQ(i.Value(), 3);
  SFloat f;
  f.SetDef(1.5f);
  f.Read();
  f.SetValue(2);
  // An unbound value keeps what it is given, although there is nowhere to write it.
  EXPECT_EQ(f.Value(), 2.0f);
  f.Delete();
  EXPECT_EQ(f.Value(), 1.5f);
  SString s;
  s.SetDef("x");
  s.Read();
  s.SetValue("y");
  s.Write();
  s.Save();
  EXPECT_EQ(s.Value(), "y");
}

TEST(StoredRecord, DerivesFieldKeysAppliesDefaultsAndReportsPlainFields) {
  Disk disk;
  engine::LogCapture log;
  Party party;
  party.Init(disk.store.get(), "party");
  // The one Hero in the party lists the plain field once, so the report appears once.
  EXPECT_EQ(log.count("count no suppot!"), 1u);
  ASSERT_TRUE(party.leader && party.leader->level && party.gold);
  // Each level adds an underscore and its field name: "party", then "party_leader", then
  // "party_leader_level".
  EXPECT_EQ(party.leader->level->Key(), "party_leader_level");
  EXPECT_EQ(party.leader->level->Value(), 1);
  EXPECT_EQ(party.leader->name->Value(), std::nullopt);
  EXPECT_EQ(party.leader->speed->Value(), 2.5f);
  EXPECT_EQ(party.leader->wrongDefault->Value(), 0);

  party.leader->level->SetValue(4);
  party.leader->name->SetValue("阿杰");
  party.gold->SetValue(120);
  disk.reopen();

  Party again;
  again.Init(disk.store.get(), "party");
  EXPECT_EQ(again.leader->level->Value(), 4);
  EXPECT_EQ(again.leader->name->Value(), "阿杰");
  EXPECT_EQ(again.gold->Value(), 120);

  // Deleting the outer record goes down into leader as well; its keys and those of the party
  // itself all have to disappear.
  again.Delete();
  EXPECT_FALSE(disk.has("party_leader_level"));
  EXPECT_FALSE(disk.has("party_leader_name"));
  EXPECT_FALSE(disk.has("party_gold"));
  EXPECT_EQ(again.leader->level->Value(), 1);
}

TEST(StoredRecord, AFloatKeyHoldingSomethingElseReadsAsTheDefault) {
  Disk disk;
  disk.prefs->setString("speed", "fast");
  // Even a stored integer is not converted: other reads as its default 2, not as 3.
  disk.prefs->setInt("other", 3);
  SFloat speed, other;
  speed.SetDef(1);
  other.SetDef(2);
  speed.Init(disk.store.get(), "speed");
  other.Init(disk.store.get(), "other");
  EXPECT_EQ(speed.Value(), 1.0f);
  EXPECT_EQ(other.Value(), 2.0f);
}

using IntList = SLinkList<SInt>;

// The list's values, head to tail.
std::vector<int> values(const IntList& list) {
  std::vector<int> out;
  for (auto& item : list.ToList()) out.push_back(item->Value());
  return out;
}

// A list L of items whose values are 1, 2, 3, ... in the order made.
std::vector<std::shared_ptr<SInt>> fill(IntList& list, int n) {
  std::vector<std::shared_ptr<SInt>> items;
  for (int i = 1; i <= n; ++i) {
    // The new item is bound to its key already, so SetValue below writes it to the store. Ids
    // start at 0, so in a fresh list the value 1 lies under L_0 and 3 under L_2.
    items.push_back(list.AddLast());
    items.back()->SetValue(i);
  }
  return items;
}

TEST(StoredList, WritesItsItemsAndLinksAndReadsThemBackAfterARestart) {
  Disk disk;
  IntList list;
  list.Init(disk.store.get(), "L");
  fill(list, 3);
  // Origin holds the key of the head and MaxId the next id to hand out. Each item's forward link
  // is its key plus "_n" and its backward link its key plus "_p".
  EXPECT_EQ(disk.text("L_Origin"), "L_0");
  EXPECT_EQ(disk.prefs->getInt("L_MaxId"), 3);
  EXPECT_EQ(disk.text("L_0_n"), "L_1");
  EXPECT_EQ(disk.text("L_1_n"), "L_2");
  EXPECT_EQ(disk.text("L_1_p"), "L_0");
  EXPECT_EQ(disk.text("L_2_p"), "L_1");
  // The ends are marked by the absence of a link: the head has no "_p" and the tail no "_n".
  EXPECT_FALSE(disk.has("L_0_p"));
  EXPECT_FALSE(disk.has("L_2_n"));

  disk.reopen();
  IntList again;
  again.Init(disk.store.get(), "L");
  EXPECT_EQ(again.Count(), 3);
  EXPECT_EQ(values(again), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(again.Last()->Key(), "L_2");
}

TEST(StoredList, EditsAtBothEndsMovesAndExchangesSurviveARestart) {
  Disk disk;
  {
    IntList list;
    list.Init(disk.store.get(), "L");
    auto items = fill(list, 4);          // 1 2 3 4
    list.AddFirst()->SetValue(0);        // 0 1 2 3 4
    // The fifth item made gets id 4 wherever it is placed, so the head is now L_4. Keys say when
    // an item was made, not where it stands.
    EXPECT_EQ(disk.text("L_Origin"), "L_4");
    // items[2] carries the value 3 and the key L_2; its value and its link must both leave the
    // store.
    list.Remove(*items[2]);              // 0 1 2 4
    EXPECT_FALSE(disk.has("L_2"));
    EXPECT_FALSE(disk.has("L_2_n"));
    list.MoveTo(*items[3], 1);           // 0 4 1 2
    list.Switch(*items[0], *items[1]);   // 0 4 2 1
    list.AddLast()->SetValue(9);         // 0 4 2 1 9
    EXPECT_EQ(values(list), (std::vector<int>{0, 4, 2, 1, 9}));
  }
  disk.reopen();
  IntList again;
  again.Init(disk.store.get(), "L");
  EXPECT_EQ(values(again), (std::vector<int>{0, 4, 2, 1, 9}));
  EXPECT_EQ(again.Count(), 5);
  EXPECT_EQ(again.Last()->Data()->Value(), 9);
  // The backward links mirror the forward ones.
  std::vector<int> backwards;
  for (auto* n = again.Last(); n; n = n->Previous()) backwards.push_back(n->Data()->Value());
  EXPECT_EQ(backwards, (std::vector<int>{9, 1, 2, 4, 0}));
}

TEST(StoredList, MovesAndExchangesAsATable) {
  struct Case {
    const char* what;
    // A row either moves one item or exchanges two; move being -1 selects the exchange, and the
    // fields of the other kind are then unused.
    int move;  // index of the item to move, or -1
    int to;
    int a, b;  // indexes to exchange, when move is -1
    std::vector<int> order;
    int head, tail;
  };
  // The target index is counted before the move, and the item goes in front of the one standing
  // there. Moving A to 2 therefore puts it before 3 and gives 2 1 3 4. An index equal to the
  // count, or a negative one, changes nothing.
  const Case cases[] = {
      {"A to 2", 0, 2, 0, 0, {2, 1, 3, 4}, 2, 4},
      {"D to 1", 3, 1, 0, 0, {1, 4, 2, 3}, 1, 3},
      {"B to its own index", 1, 1, 0, 0, {1, 2, 3, 4}, 1, 4},
      {"C to the head", 2, 0, 0, 0, {3, 1, 2, 4}, 3, 4},
      {"to the count", 0, 4, 0, 0, {1, 2, 3, 4}, 1, 4},
      {"to a negative index", 0, -1, 0, 0, {1, 2, 3, 4}, 1, 4},
      {"exchange A and D", -1, 0, 0, 3, {4, 2, 3, 1}, 4, 1},
      {"exchange B and C", -1, 0, 1, 2, {1, 3, 2, 4}, 1, 4},
      {"exchange D and A", -1, 0, 3, 0, {4, 2, 3, 1}, 4, 1},
      {"exchange A and B", -1, 0, 0, 1, {2, 1, 3, 4}, 2, 4},
      {"exchange with itself", -1, 0, 2, 2, {1, 2, 3, 4}, 1, 4},
  };
  for (const Case& c : cases) {
    Disk disk;
    IntList list;
    list.Init(disk.store.get(), "L");
    auto items = fill(list, 4);
    if (c.move >= 0)
      list.MoveTo(*items[c.move], c.to);
    else
      list.Switch(*items[c.a], *items[c.b]);
    EXPECT_EQ(values(list), c.order) << c.what;
    EXPECT_EQ(list.First()->Data()->Value(), c.head) << c.what;
    EXPECT_EQ(list.Last()->Data()->Value(), c.tail) << c.what;
    // A second list over the same store follows the written links, so this catches a change made
    // in memory but not stored.
    IntList reread;
    reread.Init(disk.store.get(), "L");
    EXPECT_EQ(values(reread), c.order) << c.what;
  }
}

TEST(StoredList, RemovingDeletingAndItemsNotInTheList) {
  Disk disk;
  IntList list;
  list.Init(disk.store.get(), "L");
  auto items = fill(list, 3);
  list.Remove(*items[0]);
  EXPECT_EQ(disk.text("L_Origin"), "L_1");
  // The old second item became the head, so its backward link has to go.
  EXPECT_FALSE(disk.has("L_1_p"));
  SInt stranger;
  // Its key looks like one of this list's items, yet it was never added. The three calls below
  // must leave the list alone, even when only one of the two items to exchange is a stranger.
  stranger.Init(disk.store.get(), "L_77");
  list.Remove(stranger);
  list.MoveTo(stranger, 0);
  list.Switch(stranger, *items[1]);
  EXPECT_EQ(values(list), (std::vector<int>{2, 3}));
  EXPECT_EQ(list.GetNode(list.Count()), nullptr);
  EXPECT_EQ(list.GetNode(-1), nullptr);
  // Returns the very object that AddLast handed out, not a copy with the same value.
  EXPECT_EQ(list.Find([](const SInt& v) { return v.Value() == 3; }), items[2]);
  int visited = 0;
  // Returning false ends the walk. The first visit makes visited 1, and 1 < 1 is false, so the
  // second item is not reached.
  list.ForEach([&](SInt&) { return ++visited < 1; });
  EXPECT_EQ(visited, 1);

  list.Delete();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(disk.has("L_Origin"));
  EXPECT_FALSE(disk.has("L_MaxId"));
  EXPECT_FALSE(disk.has("L_1"));
  EXPECT_EQ(list.AddLast()->Key(), "L_3");  // ids are not handed out twice

  IntList one;
  one.Init(disk.store.get(), "M");
  auto only = one.AddLast();
  one.Remove(*only);
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(one.First(), nullptr);
  // Removing the only item empties the list, and an empty list has no Origin key.
  EXPECT_FALSE(disk.has("M_Origin"));
}

TEST(StoredList, ListsOfRecordsKeepEachFieldUnderTheItemKey) {
  Disk disk;
  SLinkList<Hero> heroes;
  heroes.Init(disk.store.get(), "H");
  heroes.AddLast()->name->SetValue("甲");
  // Made second, so it gets id 1, but it is put at the front. After the restart list[0] is
  // therefore H_1 and list[1] is H_0.
  heroes.AddFirst()->level->SetValue(3);
  EXPECT_EQ(disk.text("H_0_name"), "甲");
  EXPECT_EQ(disk.prefs->getInt("H_1_level"), 3);
  disk.reopen();
  SLinkList<Hero> again;
  again.Init(disk.store.get(), "H");
  auto list = again.ToList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->level->Value(), 3);
  EXPECT_EQ(list[1]->name->Value(), "甲");
}

TEST(StoredList, ADamagedListIsReadUpToTheBreakAndReportedOnce) {
  struct Case {
    const char* what;
    // L_2 is the tail of a list of three and normally has no "_n" key, so writing one gives the
    // reader a link to follow past the true end.
    const char* badLink;  // what L_2_n is changed to
    const char* logged;
  };
  // The first two links point to an item already read, and without a check the reading would not
  // end. The other two name a key that is no item of L.
  const Case cases[] = {
      {"a cycle", "L_0", "leads back"},
      {"a link to itself", "L_2", "leads back"},
      {"a missing item", "L_9", "names no item"},
      {"another list's item", "K_1", "names no item"},
  };
  for (const Case& c : cases) {
    Disk disk;
    {
      IntList list;
      list.Init(disk.store.get(), "L");
      fill(list, 3);
    }
    disk.prefs->setString("L_2_n", c.badLink);
    engine::LogCapture log;
    IntList damaged;
    damaged.Init(disk.store.get(), "L");
    EXPECT_EQ(values(damaged), (std::vector<int>{1, 2, 3})) << c.what;
    // The items before the bad link are all kept, and the count matches what was actually read.
    EXPECT_EQ(damaged.Count(), 3) << c.what;
    EXPECT_EQ(log.count(c.logged), 1u) << c.what;
    // The list stays usable: a new item goes after the last one read.
    damaged.AddLast()->SetValue(4);
    // Reading again shows that adding the item replaced the bad link in the store: the list now
    // runs on to the new item and ends there.
    IntList reread;
    reread.Init(disk.store.get(), "L");
    EXPECT_EQ(values(reread), (std::vector<int>{1, 2, 3, 4})) << c.what;
  }
}

}  // namespace
