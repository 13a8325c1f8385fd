/*
 * Handles chopping the older trees and picking up their wood. CanGoShowMe() starts a chop, and
 * treeData::update() then advances it for whichever side is chopping. The player frees one log at
 * a time: the first becomes a loose pile and later ones are stacked on it. The rival waits out one
 * fixed time, after which the tree's own pile is released whole. WoodData::touched() hands a
 * pile's count to a character whose side matches the pile's.
 */
#include "minigame/OlderWood.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/EventConst.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/method_registry.h"
#include "engine/physics.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "minigame/Backpacks.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/Player.h"
#include "minigame/Rival.h"

ENGINE_COMPONENT(treeData);
ENGINE_COMPONENT(WoodFather);
ENGINE_COMPONENT(WoodData);
// CanGoShowMe() passes this method's name to invoke() as a string, so the two must be renamed
// together.
ENGINE_METHOD(treeData, DoTwinTree);

using EventDispatchSync::EventDispatch;

namespace {

constexpr float kLogStep = 0.45f;
const engine::Vec3 kLogRotation{-90, 0, 0};

// Logs that are already gone are skipped, and the emptied list makes a second call harmless.
void destroyAll(engine::World& w, std::vector<engine::ObjectRef>& logs) {
  for (auto& l : logs)
    if (engine::GameObject* o = l.get()) w.destroy(o);
  logs.clear();
}

}  // namespace

namespace minigame {

engine::GameObject* oldWoodHolder(engine::World& world) {
  // findTagged() passes over inactive objects, so a switched-off holder counts as missing and a
  // new one is made.
  if (engine::GameObject* holder = findTagged(world, kTagOldWood)) return holder;
  // A level without the holder still gets one, so that the teardown takes the loose wood too.
  engine::GameObject& made = world.createObject("AllWoodFather");
  made.setTag(kTagOldWood);
  return &made;
}

}  // namespace minigame

// --- The older tree ---

void treeData::readFields(const engine::TemplateFields& f) {
  tmpMeTeXiao = f.object("tmpMeTeXiao");
  f.read("CanShowMEWood", CanShowMEWood);
  MyWood = f.object("MyWood");
  f.read("CanDIsMeTime", CanDIsMeTime);
}

void treeData::start() {
  // The rival walks through these trees.
  if (engine::GameObject* rival = minigame::findTagged(world(), minigame::kTagAI))
    for (engine::Collider* mine : gameObject().getComponents<engine::Collider>())
      for (engine::Collider* its : rival->getComponents<engine::Collider>()) world().service<engine::Physics>().ignoreCollision(*mine, *its);
  CanShowIterit = true;
  if (auto* fx = tmpMeTeXiao.get()) fx->setActive(false);
  // A time of 0 means "derive it": 0.98 s for each piece of wood, so 5 pieces take the rival 4.9
  // s.
  if (CanDIsMeTime == 0) CanDIsMeTime = static_cast<float>(CanShowMEWood) * 0.98f;
  MyCanGeityWood = false;
  float z = 0;
  if (LoadAllGameJevt::ins)
    if (engine::GameObject* seed = LoadAllGameJevt::ins->tmpSeedTreePos.get()) z = seed->transform().position().z;
  // Trees with a z below the seed position get 1, the others 2. Without a seed the dividing line
  // is z = 0.
  ID = transform().position().z < z ? 1 : 2;
}

void treeData::CanGoShowMe(int tmpHow, engine::GameObject* tmpPlayer) {
  if (auto* fx = tmpMeTeXiao.get()) fx->setActive(true);
  MyCanGeityWood = true;
  player = tmpPlayer;
  CudMeAOrP = tmpHow;
  if (tmpHow == minigame::kPlayerSide) {
    EventDispatch::Dispatch<MyAnimationZhu>(EventConst::tmpCanGoChangePeople, MyAnimationZhu::famu);
  } else {
    EventDispatch::Dispatch<MyAnimationZhuAI>(EventConst::tmpCanGoChangeAI, MyAnimationZhuAI::famu);
    // The rival's swings are queued once for the whole chop; the player's are started log by log
    // in choppedByPlayer().
    invoke("DoTwinTree", 0.4f);
  }
}

void treeData::punch(int times) {
  // A punch of the rotation about x by 5 degrees, three swings a punch, dying away.
  if (times <= 0) return;
  engine::GameObject& me = gameObject();
  engine::Vec3 rest = me.transform().localEulerAngles();
  const float each = 0.49f;
  engine::Ref<treeData> self = this;
  // The tween value counts punches, and its fraction is the position within one. At t = 1.25 the
  // phase is 0.25, the sine is -1 and the swing is 5 * -1 * 0.75 = -3.75 degrees. At the end the
  // phase is 0, which puts the tree back at rest.
  engine::tween::value(&me, 0, static_cast<float>(times), each * static_cast<float>(times), [self, rest](float t) {
    treeData* tree = self.get();
    if (!tree) return;  // the tree left with its match
    float phase = t - std::floor(t);
    float swing = 5.0f * std::sin(phase * 3 * 2 * std::numbers::pi_v<float>) * (1 - phase);
    tree->transform().setLocalEulerAngles({rest.x + swing, rest.y, rest.z});
  });
}

void treeData::DoTwinTree() { punch(CanShowMEWood); }

void treeData::DoTwinTree2() {
  // Lets one swing through per log; choppedByPlayer() sets the flag again when it frees a log.
  // Otherwise a new tween would start in each frame past 0.2 s.
  if (!CanShowIterit) return;
  CanShowIterit = false;
  punch(1);
}

void treeData::update() {
  if (!MyCanGeityWood) {
    if (player)
      if (auto* fx = tmpMeTeXiao.get()) fx->setActive(false);
    return;
  }
  if (CudMeAOrP == minigame::kPlayerSide)
    choppedByPlayer();
  else
    choppedByRival();
}

// Works in rounds of about 0.49 s: the tree swings once 0.2 s have passed, and at the end of the
// round one piece comes off.
void treeData::choppedByPlayer() {
  if (tmp2 > 0.2f) DoTwinTree2();
  tmp2 += world().deltaTime();
  if (tmp2 <= 0.49f) return;
  tmp2 = 0;
  CanShowIterit = true;
  // The count drops even when no log can be created, so a tree without a log template still gets
  // felled.
  CanShowMEWood -= 1;
  engine::GameObject* pile = MyWood.get();
  WoodFather* father = pile ? pile->getComponent<WoodFather>() : nullptr;
  engine::GameObject* log = father && !father->MeTRain.empty() ? engine::instantiate(father->MeTRain) : nullptr;
  if (log) {
    log->setActive(true);
    engine::Vec3 base = pile->transform().position();
    if (engine::GameObject* loose = CanAllWood.get()) {
      WoodData* into = loose->getComponent<WoodData>();
      log->setParent(minigame::oldWoodHolder(world()));
      // Only the bottom log keeps its WoodData. A stacked log with its own would be a second pile
      // beside the one that already counts it.
      if (WoodData* own = log->getComponent<WoodData>()) world().destroy(own);
      if (into) {
        into->myWoodNumber += 1;
        engine::Vec3 at = loose->transform().position();
        // The count already includes this log: the third one sits 2 * 0.45 = 0.9 above the bottom
        // log.
        log->transform().setPosition({at.x, at.y + static_cast<float>(into->myWoodNumber - 1) * kLogStep, at.z});
        // touched() destroys the stacked logs through this list.
        into->tmpALLcANshOWwooD.push_back(log);
      }
      log->transform().setEulerAngles(kLogRotation);
      log->transform().setLocalScale({1, 1, 1});
    } else if (WoodData* made = log->getComponent<WoodData>()) {
      log->setParent(nullptr);
      // With no myFather, WoodData::start() leaves the count alone instead of replacing it with
      // the tree's remaining wood.
      made->myFather = {};
      made->myForHow = CudMeAOrP;
      made->myWoodNumber = 1;
      // Lets touched() clear the tree's CanAllWood on pickup, so the next log begins a new pile.
      made->tmpMeTree = &gameObject();
      made->tmpQ = true;
      // Marks a pile built log by log: start() keeps its stacked list, and CanShowMEwood() only
      // moves it under the holder without making copies.
      made->CanInsss = true;
      log->transform().setPosition({base.x + 3, base.y, base.z});
      log->transform().setEulerAngles(kLogRotation);
      log->transform().setLocalScale({1, 1, 1});
      CanAllWood = log;
    }
  }
  if (CanShowMEWood <= 0) {
    MyCanGeityWood = false;
    EventDispatch::Dispatch<MyAnimationZhu>(EventConst::tmpCanGoChangePeople, MyAnimationZhu::daiji);
    world().destroy(&gameObject());
  }
}

void treeData::choppedByRival() {
  tmp += world().deltaTime();
  if (tmp < CanDIsMeTime) return;
  EventDispatch::Dispatch<MyAnimationZhuAI>(EventConst::tmpCanGoChangeAI, MyAnimationZhuAI::daiji);
  if (engine::GameObject* pile = MyWood.get()) {
    pile->setActive(true);
    // Detached before the tree is destroyed below, since a pile still under the tree would go with
    // it.
    pile->setParent(nullptr);
    pile->transform().setLocalScale({1, 1, 1});
    if (auto* data = pile->getComponent<WoodData>()) data->myForHow = CudMeAOrP;
  }
  MyCanGeityWood = false;
  world().destroy(&gameObject());
}

// --- Piles ---

void WoodFather::readFields(const engine::TemplateFields& f) { f.read("MeTRain", MeTRain); }

void WoodData::readFields(const engine::TemplateFields& f) {
  f.read("myWoodNumber", myWoodNumber);
  myFather = f.object("myFather");
  f.read("CanInsss", CanInsss);
  f.read("tmpQ", tmpQ);
  TmpMe = f.object("TmpMe");
  f.read("myForHow", myForHow);
}

void WoodData::start() {
  tmpAllWood.clear();
  if (!CanInsss) tmpALLcANshOWwooD.clear();
  if (engine::GameObject* tree = myFather.get())
    if (auto* t = tree->getComponent<treeData>()) {
      myWoodNumber = t->CanShowMEWood;
      if (auto* holder = TmpMe.get()) holder->setActive(false);
    }
}

void WoodData::update() {
  // Runs once per request, because CanShowMEwood() clears tmpQ at once.
  if (tmpQ) CanShowMEwood(myWoodNumber);
}

void WoodData::dISmEaLL() { destroyAll(world(), tmpAllWood); }

void WoodData::CanShowMEwood(int wood) {
  tmpQ = false;
  engine::GameObject* holder = minigame::oldWoodHolder(world());
  if (CanInsss) {
    gameObject().setParent(holder);
    return;
  }
  engine::GameObject* stack = TmpMe.get();
  if (stack) stack->setParent(holder);
  // Removes copies from an earlier call, so the stack never shows more logs than asked for.
  dISmEaLL();
  engine::Vec3 at = transform().position();
  for (int i = 0; i < wood; ++i) {
    // A copy of the pile's look: names, places and flags, none of its behaviour.
    engine::GameObject* log = engine::cloneObject(gameObject(), stack);
    log->setName("mucai_" + std::to_string(i));
    // Three pieces stand at 0, 0.45 and 0.9 above the pile's own position.
    log->transform().setPosition({at.x, at.y + static_cast<float>(i) * kLogStep, at.z});
    tmpAllWood.push_back(log);
    engine::log::info(std::to_string(tmpAllWood.size()));
  }
  for (auto& l : tmpAllWood)
    if (engine::GameObject* o = l.get()) o->transform().setLocalRotation(engine::Quat{});
}

// The player can take only player-side piles and the rival only rival-side ones. Any other contact
// returns before taken_ is set, so the pile stays available to its owner.
void WoodData::touched(engine::Collider& other) {
  if (taken_) return;
  engine::GameObject& who = other.gameObject();
  engine::World& w = world();
  if (who.compareTag(minigame::kTagPlayer) && myForHow == minigame::kPlayerSide) {
    // The wood counts whatever the backpack can show; the backpack shows what it can.
    if (auto* data = who.getComponent<PlayData>()) data->WoodNumber += myWoodNumber;
    if (auto* bag = who.getComponent<WoodBagPlayer>())
      for (int i = 0; i < myWoodNumber; ++i) bag->AddIntCanShows();
  } else if (who.compareTag(minigame::kTagAI) && myForHow == minigame::kRivalSide) {
    if (auto* data = who.getComponent<AIData>()) data->WoodNumber += myWoodNumber;
    if (auto* bag = who.getComponent<AiWoodBag>())
      for (int i = 0; i < myWoodNumber; ++i) bag->AddIntCanShows();
  } else {
    return;
  }
  // A pile gives its wood once.
  taken_ = true;
  if (CanInsss && who.compareTag(minigame::kTagPlayer)) {
    if (engine::GameObject* tree = tmpMeTree.get())
      if (auto* t = tree->getComponent<treeData>()) t->CanAllWood = {};
    destroyAll(w, tmpALLcANshOWwooD);
    dISmEaLL();
    w.destroy(&gameObject());
    return;
  }
  // This kind of pile loses its stack and copies but is itself only switched off.
  if (engine::GameObject* stack = TmpMe.get()) w.destroy(stack);
  dISmEaLL();
  gameObject().setActive(false);
}
