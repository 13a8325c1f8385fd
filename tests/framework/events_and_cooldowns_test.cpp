// The string-keyed event manager with its pooled handles, and the named cooldowns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time_sources.h"
#include "engine/world.h"
#include "framework/cd_mgr.h"
#include "framework/event_mgr.h"

namespace {

using namespace VURovev::Common;

struct EventMgrTest : ::testing::Test {
  // The exact listed and pooled counts below hold only if each test starts from an empty manager.
  void SetUp() override { EventMgr::Init(); }
  std::vector<std::string> ran;
  // Copies the text into the action, since the parameter is gone by the time the action runs. The
  // action also writes to this fixture, so it must not be called after the test.
  std::function<void()> note(const std::string& what) {
    return [this, what] { ran.push_back(what); };
  }
};

TEST_F(EventMgrTest, AReleasedHandleLeavesAtTheNextCallAndIsHandedOutAgain) {
  EventHandle* a = EventMgr::Regist("x")->OnDo(note("a"));
  EventMgr::Regist("x")->OnDo(note("b"));
  EventMgr::Regist("y")->OnDo(note("y"));
  EventMgr::Call("x");
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

  ran.clear();
  // Release only marks the handle. The next Call("x") skips it, takes it off the list and pools
  // it, so the listed count goes from 2 to 1 and the pool from 0 to 1.
  a->Release();
  EXPECT_EQ(EventMgr::ListedCount("x"), 2u) << "it stays listed until the next walk";
  EventMgr::Call("x");
  EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
  EXPECT_EQ(EventMgr::ListedCount("x"), 1u);
  EXPECT_EQ(EventMgr::PooledCount(), 1u);

  EventHandle* again = EventMgr::Regist("z");
  // The pool hands out the same address again, so a pointer kept after Release may already serve
  // another registration.
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->State(), EventHandle::kLive);
  ran.clear();
  EventMgr::Call("z");
  EXPECT_TRUE(ran.empty()) << "the recycled handle comes without an action";
  EventMgr::Call("never registered");
}

TEST_F(EventMgrTest, AnActionThatRegistersForItsOwnIdIsCalledInTheSameCall) {
  EventMgr::Regist("x")->OnDo([this] {
    ran.push_back("first");
    // The push just above makes the size 1 on the first run, and only then is the second action
    // added, to the list that is being walked.
    if (ran.size() == 1) EventMgr::Regist("x")->OnDo(note("added"));
  });
  EventMgr::Call("x");
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventMgrTest, HandlesTiedToAnObjectAreReleasedOnceWhenItIsDestroyed) {
  engine::World world;
  engine::GameObject& owner = world.createObject("owner");
  EventHandle* h1 = EventMgrEXFun::EventRegist(owner, "tap")->OnDo(note("h1"));
  EventHandle* h2 = EventMgrEXFun::EventRegist(owner, "tap")->OnDo(note("h2"));
  EventHandle* early = EventMgrEXFun::EventRegist(owner, "hold")->OnDo(note("early"));
  // The three registrations share one EventMgrMono on the object, which remembers every handle it
  // has to release.
  EXPECT_EQ(owner.getComponents<EventMgrMono>().size(), 1u);
  EXPECT_EQ(owner.getComponent<EventMgrMono>()->HandleCount(), 3u);

  // The third one is released early and recycled for somebody else's registration.
  early->Release();
  // This walk is what moves the released handle into the pool. Without it, Regist("other") would
  // receive a different one.
  EventMgr::Call("hold");
  EventHandle* other = EventMgr::Regist("other")->OnDo(note("other"));
  ASSERT_EQ(other, early);

  world.destroy(&owner);
  // The step carries out the destruction, which marks h1 and h2 as released. They reach the pool
  // only when "tap" is next called.
  world.step();
  EXPECT_EQ(h1->State(), EventHandle::kReleased);
  EXPECT_EQ(h2->State(), EventHandle::kReleased);
  EventMgr::Call("tap");
  // The destroyed object had counted this address among its three handles, so it must recognise
  // that its own registration had ended, or it would have silenced the new one.
  EventMgr::Call("other");
  EXPECT_EQ(ran, (std::vector<std::string>{"other"})) << "the recycled handle still serves its new owner";
  EXPECT_EQ(EventMgr::PooledCount(), 2u);
  EventMgr::Call("tap");
  EXPECT_EQ(EventMgr::PooledCount(), 2u) << "each goes back to the pool once";
}

TEST_F(EventMgrTest, AHandleGivenBackByHandIsPooledOnceAndItsOldEntryNeverRuns) {
  EventHandle* h = EventMgr::Regist("x")->OnDo(note("x"));
  // Unlike Release, this pools the handle at once and leaves its entry under "x". If the second
  // call pooled it again, two later registrations could share one handle.
  EventMgr::ReleaseHandle(h);
  EventMgr::ReleaseHandle(h);
  EXPECT_EQ(EventMgr::PooledCount(), 1u);
  EventHandle* reused = EventMgr::Regist("y")->OnDo(note("y"));
  ASSERT_EQ(reused, h);
  // The handle is live again for "y", so its state alone cannot show that this entry is stale.
  // Running it here would log "y" twice.
  EventMgr::Call("x");  // the entry left under x belongs to the ended registration
  EventMgr::Call("y");
  EXPECT_EQ(ran, (std::vector<std::string>{"y"}));
  EXPECT_EQ(EventMgr::ListedCount("x"), 0u);
  // Dropping the stale entry must not pool the handle, which "y" is still using.
  EXPECT_EQ(EventMgr::PooledCount(), 0u);
}

TEST(EventMgrStart, IsUsableBeforeItsSetUpStep) {
  // Whatever ran before, Regist and Call work without an explicit Init.
  bool called = false;
  EventMgr::Regist("early")->OnDo([&] { called = true; });
  EventMgr::Call("early");
  EXPECT_TRUE(called);
}

struct CooldownTest : ::testing::Test {
  // Declared before the world, which reads its time from it, so it is destroyed after the world.
  engine::ManualTime clock;
  std::unique_ptr<engine::World> world;
  std::vector<std::string> over;
  void SetUp() override {
    engine::WorldOptions options;
    options.sources = clock.sources();
    world = std::make_unique<engine::World>(options);
    CDMgr::Instance()->OnCDOver.add([this](std::string key) { over.push_back(key); });
  }
  // Real time passes, then one frame runs.
  void after(double seconds) {
    clock.advance(seconds);
    world->step();
  }
};

TEST_F(CooldownTest, CountsDownInRealTimeAnnouncesOnceAndDisappears) {
  // One second into a length of 3 leaves 2, and Percent gives the remaining share, 2/3, not the
  // elapsed one.
  CDMgr::SetCD("promo", 3);
  world->setTimeScale(0);  // paused: real time goes on
  after(1);
  EXPECT_NEAR(CDMgr::LeftTime("promo"), 2, 1e-4);
  EXPECT_NEAR(CDMgr::Percent("promo"), 2.0 / 3, 1e-4);
  EXPECT_TRUE(CDMgr::HaveCD("promo"));
  // The full 3 seconds are now over: this frame announces the end and removes the entry, so the
  // later frame adds nothing to over.
  after(2);
  EXPECT_EQ(over, std::vector<std::string>{"promo"});
  EXPECT_FALSE(CDMgr::HaveCD("promo"));
  EXPECT_EQ(CDMgr::LeftTime("promo"), 0);
  after(1);
  EXPECT_EQ(over.size(), 1u);
  EXPECT_FALSE(CDMgr::HaveCD("unknown"));
  EXPECT_EQ(CDMgr::Percent("unknown"), 0);
}

TEST_F(CooldownTest, RestartingSettingZeroAndStartingFromAnEndHandler) {
  CDMgr::SetCD("a", 3);
  after(2);
  // Restarted with 1 second left, it has 3 again. Two more seconds leave 1, so nothing has ended
  // yet, and the next 1.5 end it.
  CDMgr::SetCD("a", 3);  // from the full new length
  after(2);
  EXPECT_TRUE(over.empty());
  after(1.5);
  EXPECT_EQ(over, std::vector<std::string>{"a"});

  CDMgr::SetCD("b", 5);
  // Setting zero ends a running cooldown inside the call, without a frame. With none running under
  // that name, as for "none", nothing is announced.
  CDMgr::SetCD("b", 0);
  EXPECT_EQ(over, (std::vector<std::string>{"a", "b"}));
  CDMgr::SetCD("none", 0);
  EXPECT_EQ(over.size(), 2u);

  // An end handler restarts its own cooldown and starts another during the walk.
  over.clear();
  int restarts = 0;
  CDMgr::Instance()->OnCDOver.add([&](std::string key) {
    // The counter goes up only for "loop", and only its first end restarts it; its second end
    // finds 1 and lets it go.
    if (key == "loop" && restarts++ == 0) {
      CDMgr::SetCD("loop", 2);
      CDMgr::SetCD("spawned", 1);
    }
  });
  CDMgr::SetCD("loop", 1);
  after(1);
  // "spawned" lasts 1 second and was started during a frame that covered 1 second. It is not
  // charged for that frame, or it would be over already.
  EXPECT_EQ(over, std::vector<std::string>{"loop"});
  EXPECT_TRUE(CDMgr::HaveCD("loop")) << "restarted by its own end handler, it stays";
  EXPECT_TRUE(CDMgr::HaveCD("spawned"));
  // At 2 seconds "spawned" ends and "loop" has 1 of its 2 left, so its second end falls at 3
  // seconds.
  after(1);
  EXPECT_EQ(over, (std::vector<std::string>{"loop", "spawned"}));
  after(1);
  EXPECT_EQ(over, (std::vector<std::string>{"loop", "spawned", "loop"}));
  EXPECT_FALSE(CDMgr::HaveCD("loop"));
}

}  // namespace
