// The typed event bus: registration order, payload types, removal and addition during a dispatch.
#include "framework/event_dispatch.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/world.h"

namespace {

using EventDispatchSync::EventDispatch;

// Both enumerations have int underneath and give Run the value 1, so nothing but the C++ type can
// keep their payloads apart.
enum class MyAnimationZhu { Idle, Run };
enum class MyAnimationZhuAI { Idle, Run };

// Shared by the listeners and lambdas below, in order of call. SetUp empties it, so each test
// compares its own calls alone.
std::vector<std::string> g_calls;

// Each handler logs its name and the payload, such as "a:true" or "b:5", so one comparison of
// g_calls checks who ran, in which order and with what value.
struct Listener {
  Listener(std::string n = "") : name(std::move(n)) {}
  virtual ~Listener() = default;
  std::string name;
  void OnFlag(bool v) { g_calls.push_back(name + (v ? ":true" : ":false")); }
  void OnCount(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
  void OnAnim(MyAnimationZhu v) { g_calls.push_back(name + ":zhu" + std::to_string(int(v))); }
  void OnAnimAI(MyAnimationZhuAI v) { g_calls.push_back(name + ":ai" + std::to_string(int(v))); }
};

// Declares nothing of its own, so &Passenger::OnFlag names the member that Listener declares.
struct Passenger : Listener {};

// Registers once and never unregisters: the bus must not reach it once it is destroyed.
class ForgetfulProbe : public engine::Component {
 public:
  int calls = 0;
  void OnFlag(bool) { ++calls; }

 protected:
  void awake() override { EventDispatch::RegisterReceiver<bool>(1, {this, &ForgetfulProbe::OnFlag}); }
};

// A component that follows the game's pattern: receivers on while enabled.
class CameraProbe : public engine::Component {
 public:
  int freed = 0;
  void OnCameraFree(bool v) { freed += v ? 1 : 0; }

 protected:
  // Registering and unregistering each build a new callable from the same object and method.
  // Removal works because the bus compares those two, not the identity of the callable.
  void onEnable() override { EventDispatch::RegisterReceiver<bool>(7, {this, &CameraProbe::OnCameraFree}); }
  void onDisable() override { EventDispatch::UnRegisterReceiver<bool>(7, {this, &CameraProbe::OnCameraFree}); }
};

class EventBus : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bus is static and outlives each test, so an entry left behind could still point at a
    // listener on a finished test's stack.
    EventDispatch::Clear();
    g_calls.clear();
  }
  void TearDown() override { EventDispatch::Clear(); }
};

TEST_F(EventBus, SameHandlerTwiceIsRefusedAndCalledOnce) {
  Listener a{"a"};
  EXPECT_TRUE(EventDispatch::RegisterReceiver<bool>(1, {&a, &Listener::OnFlag}));
  EXPECT_FALSE(EventDispatch::RegisterReceiver<bool>(1, {&a, &Listener::OnFlag}));
  // An empty callable is refused with false, just like a duplicate.
  EXPECT_FALSE(EventDispatch::RegisterReceiver<bool>(1, nullptr));
  EventDispatch::Dispatch(1, true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:true"}));
}

TEST_F(EventBus, ReceiversOfOtherPayloadTypesAreSkipped) {
  Listener a{"a"}, b{"b"};
  EventDispatch::RegisterReceiver<bool>(4, {&a, &Listener::OnFlag});
  EventDispatch::RegisterReceiver<int>(4, {&b, &Listener::OnCount});
  // The id reports the type of its first receiver, bool, although an int receiver is listed under
  // it too.
  EXPECT_EQ(EventDispatch::GetType(4), std::type_index(typeid(bool)));

  EventDispatch::Dispatch(4, true);
  // The payload type is deduced from the argument: 5 is an int, so b runs and the bool receiver a
  // is passed over.
  EventDispatch::Dispatch(4, 5);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:true", "b:5"}));

  // Two enumerations with one underlying type stay distinct payloads.
  EventDispatch::RegisterReceiver<MyAnimationZhuAI>(3, {&a, &Listener::OnAnimAI});
  g_calls.clear();
  EventDispatch::Dispatch(3, MyAnimationZhu::Run);
  EXPECT_TRUE(g_calls.empty());
  EventDispatch::Dispatch(3, MyAnimationZhuAI::Run);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:ai1"}));
}

TEST_F(EventBus, AFreshlyBuiltCallableUnregistersAndTheLastOneClearsTheType) {
  Listener a{"a"}, never{"never"};
  EventDispatch::RegisterReceiver<bool>(6, {&a, &Listener::OnFlag});
  // The method matches but the object differs, so a stays registered.
  EventDispatch::UnRegisterReceiver<bool>(6, {&never, &Listener::OnFlag});  // not registered: nothing
  EventDispatch::UnRegisterReceiver<int>(6, {&a, &Listener::OnCount});
  EXPECT_EQ(EventDispatch::GetType(6), std::type_index(typeid(bool)));

  EventDispatch::UnRegisterReceiver<bool>(6, {&a, &Listener::OnFlag});
  EXPECT_EQ(EventDispatch::GetType(6), std::nullopt);

  // A method inherited from a base names the same callable, whichever way it is spelt.
  Passenger p;
  // The same object seen through its base pointer. Registering through it must count as a
  // duplicate, and removing through it must find the entry made with &p.
  Listener* asBase = &p;
  EXPECT_TRUE(EventDispatch::RegisterReceiver<bool>(6, {&p, &Passenger::OnFlag}));
  EXPECT_FALSE(EventDispatch::RegisterReceiver<bool>(6, {asBase, &Listener::OnFlag}));
  EventDispatch::UnRegisterReceiver<bool>(6, {asBase, &Listener::OnFlag});
  EXPECT_EQ(EventDispatch::GetType(6), std::nullopt);
  EventDispatch::Dispatch(6, true);
  // Neither removing from nor sending to an id that never had a receiver has any effect.
  EventDispatch::UnRegisterReceiver<bool>(99, {&a, &Listener::OnFlag});
  EventDispatch::Dispatch(99, true);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventBus, AReceiverThatUnregistersItselfDoesNotMakeTheNextOneBeSkipped) {
  Listener b{"B"}, c{"C"};
  // Declared before it is assigned so that the lambda can refer to the variable and hand the bus
  // the same callable that was registered.
  VURovev::Common::Callback<bool> selfRemoving;
  selfRemoving = [&](bool) {
    g_calls.push_back("A");
    EventDispatch::UnRegisterReceiver<bool>(7, selfRemoving);
  };
  EventDispatch::RegisterReceiver<bool>(7, selfRemoving);
  EventDispatch::RegisterReceiver<bool>(7, {&b, &Listener::OnFlag});
  EventDispatch::RegisterReceiver<bool>(7, {&c, &Listener::OnFlag});

  // A leaves the list while it is being walked. If B simply moved from index 1 to 0 and the walk
  // went on to index 1, C would run and B would be missed.
  EventDispatch::Dispatch(7, true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B:true", "C:true"}));
  g_calls.clear();
  EventDispatch::Dispatch(7, false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B:false", "C:false"}));
}

TEST_F(EventBus, AReceiverRemovedByAnEarlierOneIsNotCalled) {
  Listener b{"B"};
  EventDispatch::RegisterReceiver<int>(5, [&](int) {
    g_calls.push_back("A");
    // B stands behind A and has not been reached yet. A walk over a copy taken at the start would
    // still call it and log "B:3".
    EventDispatch::UnRegisterReceiver<int>(5, {&b, &Listener::OnCount});
  });
  EventDispatch::RegisterReceiver<int>(5, {&b, &Listener::OnCount});
  EventDispatch::Dispatch(5, 3);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));
  EXPECT_EQ(EventDispatch::GetType(5), std::type_index(typeid(int)));  // A is still there
}

TEST_F(EventBus, AReceiverAddedDuringADispatchIsCalledInThatDispatchAfterTheOthers) {
  Listener late{"late"}, other{"other"};
  EventDispatch::RegisterReceiver<int>(5, [&](int) {
    g_calls.push_back("adder");
    // The new entry goes to the end of the list being walked, so the walk must not fix its length
    // beforehand: late runs after other, with the same payload 9.
    EventDispatch::RegisterReceiver<int>(5, {&late, &Listener::OnCount});
  });
  EventDispatch::RegisterReceiver<int>(5, {&other, &Listener::OnCount});
  EventDispatch::Dispatch(5, 9);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"adder", "other:9", "late:9"}));
}

TEST_F(EventBus, AFailingReceiverEndsTheDispatchAndReachesTheSender) {
  Listener after{"after"};
  EventDispatch::RegisterReceiver<int>(2, [](int) { throw std::runtime_error("boom"); });
  EventDispatch::RegisterReceiver<int>(2, {&after, &Listener::OnCount});
  // The exception passes through Dispatch to the caller, and the receiver listed after the
  // throwing one is not reached.
  EXPECT_THROW(EventDispatch::Dispatch(2, 1), std::runtime_error);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventBus, ComponentsReceiveWhileEnabledAndNeverAfterTheyAreGone) {
  engine::World world;
  auto& probe = world.createObject("Camera").addComponent<CameraProbe>();
  // No frame has run since addComponent, so onEnable must already have registered the probe.
  EventDispatch::Dispatch(7, true);
  EXPECT_EQ(probe.freed, 1);

  probe.setEnabled(false);
  EventDispatch::Dispatch(7, true);
  EXPECT_EQ(probe.freed, 1);
  EXPECT_EQ(EventDispatch::GetType(7), std::nullopt);

  // Enabled again so that the object is destroyed while its receiver is registered. The empty type
  // afterwards shows that the entry was removed, not merely skipped.
  probe.setEnabled(true);
  world.destroy(&probe.gameObject());
  world.flushDestroyed();
  EXPECT_EQ(EventDispatch::GetType(7), std::nullopt);
  EventDispatch::Dispatch(7, true);

  auto& forgetful = world.createObject("Forgetful").addComponent<ForgetfulProbe>();
  EventDispatch::Dispatch(1, true);
  EXPECT_EQ(forgetful.calls, 1);
  world.destroy(&forgetful.gameObject());
  world.flushDestroyed();
  // From here on forgetful refers to a destroyed component, so the test looks only at the bus and
  // no longer reads calls.
  EventDispatch::Dispatch(1, true);  // its receiver is still listed but reaches nothing
  EXPECT_EQ(EventDispatch::GetType(1), std::type_index(typeid(bool)));
}

TEST_F(EventBus, TheEndOfTheWorldTakesItsReceiversWithIt) {
  // Lives outside the inner block because the lambda holds a reference to it and the count is read
  // after the world has ended.
  int calls = 0;
  {
    engine::World world;
    // This receiver belongs to no component, so no onDisable could remove it; the end of the world
    // has to.
    EventDispatch::RegisterReceiver<bool>(7, [&](bool) { ++calls; });
    EventDispatch::Dispatch(7, true);
  }
  EXPECT_EQ(EventDispatch::GetType(7), std::nullopt);
  EventDispatch::Dispatch(7, true);
  EXPECT_EQ(calls, 1);
}

TEST_F(EventBus, UntypedDispatchConvertsUnderlyingIntegersAndSkipsOtherTypes) {
  Listener a{"a"}, b{"b"};
  EventDispatchSync::Dispatcher d;
  d.RegisterReceiver<MyAnimationZhu>(0, {&a, &Listener::OnAnim});
  d.RegisterReceiver<bool>(0, {&b, &Listener::OnFlag});
  // The payload holds the int 1 but is announced as MyAnimationZhu, so it is converted to Run and
  // logged as "a:zhu1". The bool receiver under the same id is skipped because its type is not the
  // announced one.
  d.Dispatch(0, std::any(1), typeid(MyAnimationZhu));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:zhu1"}));
  // A string cannot be turned into the announced bool, and the sender gets the exception instead
  // of a silent skip.
  EXPECT_THROW(d.Dispatch(0, std::any(std::string("x")), typeid(bool)), std::bad_any_cast);
}

}  // namespace
