/*
 * Runs tree chopping from the first cut to the fragment pickup. CanGoDisMe marks a tree as being
 * chopped by one side, after which its update counts time and cuts one segment per period until
 * CanGoNoDisMe stops it. Each cut goes to a segment's DissMe, which credits that side's wood and
 * animates the segment away over later frames. The cut that empties the tree unregisters it, makes
 * both characters forget it, may release a fragment or prop, and destroys it. Tween callbacks hold
 * engine::Ref handles and look the object up again, because it can be destroyed while a tween
 * runs.
 */
#include "minigame/Trees.h"

#include <algorithm>

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/config/lookups.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "minigame/Backpacks.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/Player.h"
#include "minigame/Rival.h"

AllTreeManager* AllTreeManager::ins = nullptr;
ENGINE_COMPONENT(AllTreeManager);
ENGINE_COMPONENT(NewTreeData);
ENGINE_COMPONENT(NewWoodData);
ENGINE_COMPONENT(PlayerSuiPian);

using EventDispatchSync::EventDispatch;

namespace {
// Clamps the level into the table, so with five values level 7 reads index 4 and level -1 reads
// index 0. The fallback is used just for an empty table.
template <class T>
T atLevel(const std::vector<T>& values, int level, T fallback) {
  if (values.empty()) return fallback;
  size_t i = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(values.size()) - 1));
  return values[i];
}
// Also drops references whose object is already gone, so each removal tidies the list. It shifts
// the elements, so don't call it while iterating over the same list.
template <class T>
void eraseRef(std::vector<engine::Ref<T>>& list, const T& item) {
  std::erase_if(list, [&](const engine::Ref<T>& r) { return r.get() == &item || !r.get(); });
}
}  // namespace

// --- registry ---

void AllTreeManager::readFields(const engine::TemplateFields& f) { f.read("aiTreeAllCanShow", aiTreeAllCanShow); }

void AllTreeManager::awake() {
  ins = this;
  alltree.clear();
}
void AllTreeManager::start() { TreeAllCanShow = playerRange(); }
// Clears the pointer only if it still points here; a newer manager may have taken it over in its
// awake.
void AllTreeManager::onDestroy() {
  if (ins == this) ins = nullptr;
}
void AllTreeManager::Next() { alltree.clear(); }
void AllTreeManager::remove(const NewTreeData& tree) { eraseRef(alltree, tree); }

float AllTreeManager::playerRange() {
  if (!GameMain::Ins) return 1.5f;
  return atLevel(GameMain::Ins->tmpDaoJuConfig.kanshufanwei.TMPLEVEs, HuoAllData::ShowTreeLevel(), 1.5f);
}

// --- trees ---

void NewTreeData::readFields(const engine::TemplateFields& f) {
  f.read("DaoJuKaiQi", DaoJuKaiQi);
  int kind = 0;
  if (f.read("tmpDaoJuEunm", kind)) tmpDaoJuEunm = static_cast<AllDaoJu>(kind);
  tmpMETe = f.object("tmpMETe");
}

void NewTreeData::awake() {
  // The chop effect: the template's own, else its child of that name.
  if (!tmpMETe.get()) tmpMETe = gameObject().find("Effect");
  // Child order matters here: segments are cut from the back of this list, so the last child goes
  // first. A list that is already filled is left as it is.
  if (CanGoDis.empty())
    for (engine::GameObject* c : gameObject().children())
      if (c->getComponent<NewWoodData>()) CanGoDis.push_back(c);
  if (AllSuiPian.empty())
    for (engine::GameObject* c : gameObject().children())
      if (c->getComponent<PlayerSuiPian>()) AllSuiPian.push_back(c);
}

// The chop period is read once, so a later change of the speed level does not reach a tree that
// has already started. The segment count relies on awake having filled CanGoDis.
void NewTreeData::start() {
  tmpQsssTime = GameMain::Ins ? atLevel(GameMain::Ins->tmpDaoJuConfig.kanshupinlv.TMPLEVEs,
                                        HuoAllData::ShowKanshuSuDuLevel(), 0.8f)
                              : 0.8f;
  if (engine::GameObject* e = tmpMETe.get()) e->setActive(false);
  CanCanMe = false;
  if (AllTreeManager::ins) AllTreeManager::ins->alltree.push_back(this);
  CanShowMEWood = static_cast<int>(CanGoDis.size());
  GetMeID();
}

// The seed object's x divides the field: with it at 3, a tree at 2.9 gets half 1 and a tree at
// exactly 3 gets half 2. Without a match or seed the divider is 0.
void NewTreeData::GetMeID() {
  float refX = 0;
  if (LoadAllGameJevt::ins)
    if (engine::GameObject* seed = LoadAllGameJevt::ins->tmpSeedTreePos.get()) refX = seed->transform().position().x;
  ID2 = transform().position().x < refX ? 1 : 2;
}

void NewTreeData::CanGoDisMe(int id) {
  ID = id;
  CanCanMe = true;
  // The chop shows on the tree while someone chops it.
  if (engine::GameObject* e = tmpMETe.get()) e->setActive(true);
}

void NewTreeData::CanGoNoDisMe() {
  CanCanMe = false;
  ID = minigame::kNobody;
  if (engine::GameObject* e = tmpMETe.get()) e->setActive(false);
}

// Both timers advance whoever is chopping, but just the current chopper's is tested. A cut resets
// its timer to zero instead of subtracting the period, so a long frame yields one cut at most.
void NewTreeData::update() {
  if (!CanCanMe) return;
  float dt = world().deltaTime();
  tmpQ += dt;
  tmpQ2 += dt;
  if (ID == minigame::kPlayerSide) {
    if (tmpQ > tmpQsssTime) {
      tmpQ = 0;
      cutSegment(minigame::kPlayerSide);
    }
  } else if (tmpQ2 >= kRivalChopPeriod) {
    tmpQ2 = 0;
    cutSegment(minigame::kRivalSide);
  }
}

// The count is lowered first so that it becomes the index of the last segment: with five left it
// drops to 4 and CanGoDis[4] is cut. DissMe then removes that entry, which keeps count and list
// size in step. A tree without segments goes to -1, skips the cut and falls at once.
void NewTreeData::cutSegment(int side) {
  if (engine::GameObject* e = tmpMETe.get()) e->setActive(true);
  CanShowMEWood -= 1;
  if (side == minigame::kPlayerSide && CanGoAudioPlayerIng::Ins) CanGoAudioPlayerIng::Ins->CanShowAudio(1);
  if (CanShowMEWood >= 0 && static_cast<size_t>(CanShowMEWood) < CanGoDis.size())
    if (engine::GameObject* seg = CanGoDis[static_cast<size_t>(CanShowMEWood)].get())
      if (auto* wood = seg->getComponent<NewWoodData>()) wood->DissMe(side);
  if (CanShowMEWood > 0) return;
  fell(side);
}

void NewTreeData::fell(int side) {
  LoadAllGameJevt* match = LoadAllGameJevt::ins;
  if (match) match->logEvent("fell " + std::to_string(side));
  if (AllTreeManager::ins) AllTreeManager::ins->remove(*this);
  CeShiPlay* player = match ? match->tmpCshOW.get() : nullptr;
  AIGoScript* rival = match ? match->tmpCshOWAI.get() : nullptr;
  if (side == minigame::kPlayerSide) {
    if (player) {
      player->forget(*this);
      // Tested after forget, so this tree no longer counts: the animation changes only when the
      // chopper has no other tree in its list.
      if (player->tmpALLCanDis.empty())
        EventDispatch::Dispatch<MyAnimationZhu>(EventConst::tmpCanGoChangePeople, MyAnimationZhu::daiji);
    }
    if (rival) rival->forget(*this);
    ShowSuiPian();
  } else {
    if (rival) {
      rival->forget(*this);
      if (rival->tmpALLCanDis.empty())
        EventDispatch::Dispatch<MyAnimationZhuAI>(EventConst::tmpCanGoChangeAI, MyAnimationZhuAI::daiji);
    }
    if (player) player->forget(*this);
  }
  if (DaoJuKaiQi && match) {
    engine::Vec3 p = transform().position();
    // The player's prop drops 5 below the tree, the rival's 5 above (it flies to the rival); a
    // tree stands on the ground, so the player's lands on the ground, where the character walking
    // there picks it up, not under it.
    float up = side == minigame::kPlayerSide ? -5.0f : 5.0f;
    // With the tree and the ground both at 0, the player's prop is raised from -5 to 0 and the
    // rival's stays at 5.
    float y = std::max(p.y + up, match->groundHeight());
    match->LoadAllDaoJu(side, tmpDaoJuEunm, {p.x + 1, y, p.z + 1});
  }
  world().destroy(&gameObject());
}

// Rolls twice: first for which of the three pieces is considered, then for whether it drops. At
// most one piece leaves the tree, and a missing match, counter object or piece means no drop.
void NewTreeData::ShowSuiPian() {
  LoadAllGameJevt* match = LoadAllGameJevt::ins;
  if (!match || !GameMain::Ins || !AllNumberToLoad::ins || AllSuiPian.size() < 3) return;
  const ItemGKDiaoLuo* row = config::perLevelRow(GameMain::Ins->tmpShowGKDiaoLUo.dataArray, HuoAllData::ShowLeves());
  if (!row)
    return engine::log::missing(gameObject(), "the drop row of the current level", "the tree drops no fragment");
  engine::Random& rng = match->matchRandom();
  int r = rng.range(0, 3);
  // The index into AllSuiPian differs from the kind, because the pieces are stored in the order 2,
  // 1, 3. Counter, ceiling and chance must come from the same kind.
  size_t piece = 0;
  int kind = 0, counter = 0, ceiling = 0, chance = 0;
  AllNumberToLoad& n = *AllNumberToLoad::ins;
  if (r == 0) {
    piece = 1, kind = 1, counter = n.numberToJuSe, ceiling = row->DebrisCeiling1, chance = row->Debrisprobability1;
  } else if (r == 1) {
    piece = 2, kind = 3, counter = n.numberToGaoJi, ceiling = row->DebrisCeiling3, chance = row->Debrisprobability3;
  } else {
    piece = 0, kind = 2, counter = n.numberToChuJi, ceiling = row->DebrisCeiling2, chance = row->Debrisprobability2;
  }
  int d = rng.range(0, 101);
  // The chance is inclusive: at 30, a roll of 30 drops the piece and 31 does not. The counter
  // rises on pickup in PlayerSuiPian::onTriggerEnter, not here.
  if (counter >= ceiling || d > chance) return;
  engine::GameObject* p = AllSuiPian[piece].get();
  engine::GameObject* seed = match->tmpSeedTreePos.get();
  if (!p || !seed) return;
  // Moved out from under the tree, since fell destroys the tree right after this.
  p->setParent(seed, true);
  p->setActive(true);
  if (auto* frag = p->getComponent<PlayerSuiPian>()) frag->ShowMe();
  match->logEvent("fragment " + std::to_string(kind));
}

// --- segments ---

void NewWoodData::readFields(const engine::TemplateFields& f) {
  f.read("MeID", MeID);
  tmpOne = f.object("tmpOne");
}

void NewWoodData::awake() {
  if (!tmpMyFather) tmpMyFather = gameObject().getComponentInParent<NewTreeData>();
}

// Leaves the tree's list straight away, though the segment stays visible until its animation ends.
// The player's segment only raises CanGoFly for update to act on; the rival's starts sinking here
// and is destroyed afterwards.
void NewWoodData::DissMe(int ID) {
  NewTreeData* tree = tmpMyFather.get();
  if (ID != minigame::kPlayerSide && ID != minigame::kRivalSide) return;
  if (tree) std::erase_if(tree->CanGoDis, [&](const engine::ObjectRef& r) { return r.get() == &gameObject(); });
  if (ID == minigame::kPlayerSide) {
    if (WoodBagPlayer::ins) WoodBagPlayer::ins->AddIntCanShows();
    if (engine::GameObject* p = minigame::findTagged(world(), minigame::kTagPlayer))
      if (auto* data = p->getComponent<PlayData>()) data->WoodNumber += 1;
    CanGoFly = true;
    return;
  }
  if (AiWoodBag::ins) AiWoodBag::ins->AddIntCanShows();
  if (engine::GameObject* a = minigame::findTagged(world(), minigame::kTagAI))
    if (auto* data = a->getComponent<AIData>()) data->WoodNumber += 1;
  engine::Ref<NewWoodData> me(this);
  sinkThen([me] {
    if (NewWoodData* w = me.get()) w->world().destroy(&w->gameObject());
  });
}

// Shakes the tree, lowers tmpOne by one unit, then calls `then`. Without a tree `then` runs
// immediately, and without tmpOne right after the shake; if the segment is destroyed during the
// shake it never runs.
void NewWoodData::sinkThen(std::function<void()> then) {
  NewTreeData* tree = tmpMyFather.get();
  if (!tree) {
    then();
    return;
  }
  engine::Ref<NewWoodData> me(this);
  engine::tween::shakePosition(tree->gameObject(), 0.1f, 0.1f, 2).onComplete([me, then] {
    NewWoodData* w = me.get();
    if (!w) return;  // the wood left with its match
    engine::GameObject* sink = w->tmpOne.get();
    if (!sink) {
      then();
      return;
    }
    // Read after the shake, from the current local height: a sink at 3 ends at 2.
    float y = sink->transform().localPosition().y - 1.0f;
    engine::tween::moveAxis(*sink, 1, y, 0.25f, true).onComplete(then);
  });
}

void NewWoodData::update() {
  if (!CanGoFly) return;
  // Lowered before the tweens start, so the following frames don't start them again.
  CanGoFly = false;
  engine::Ref<NewWoodData> me(this);
  sinkThen([me] {
    if (NewWoodData* w = me.get()) w->flyToBackpack();
  });
}

void NewWoodData::flyToBackpack() {
  engine::World& w = world();
  bool vanish = MeID == 4 || MeID == 5 || MeID == 7 || MeID == 9;
  const LeveConfig* L = GameMain::Ins && GameMain::Ins->tmpLevelConfig ? &*GameMain::Ins->tmpLevelConfig : nullptr;
  if (L && L->ID == minigame::kSpecialLevel) vanish = true;
  engine::GameObject* piece = WoodBagPlayer::ins ? WoodBagPlayer::ins->lastShown() : nullptr;
  // With the last unit laid during the shake no piece is shown to fly to.
  if (vanish || !piece) {
    w.destroy(&gameObject());
    return;
  }
  if (LoadAllGameJevt::ins)
    if (engine::GameObject* seed = LoadAllGameJevt::ins->tmpSeedTreePos.get()) gameObject().setParent(seed, true);
  // The target position is taken once, so the segment flies to where the piece is now and does not
  // follow it. The flight time comes from the level, or is 0.3 without one.
  engine::Ref<NewWoodData> me(this);
  engine::tween::move(gameObject(), piece->transform().position(), L ? L->PlayToShowTrain.WoodCanGOflIY : 0.3f)
      .onComplete([me] {
        if (NewWoodData* seg = me.get()) seg->world().destroy(&seg->gameObject());
      });
}

// --- fragment pieces ---

void PlayerSuiPian::readFields(const engine::TemplateFields& f) { f.read("ID", ID); }

// Hops one unit up and back to the starting height, 0.5 in total. The landing callback checks
// picked_ so that a fragment collected in mid-hop is not made touchable again.
void PlayerSuiPian::ShowMe() {
  touchable = true;
  engine::Ref<PlayerSuiPian> me(this);
  float y = transform().position().y;
  engine::tween::moveAxis(gameObject(), 1, y + 1, 0.15f).onComplete([me, y] {
    PlayerSuiPian* p = me.get();
    if (!p) return;  // the fragment left with its match
    engine::tween::moveAxis(p->gameObject(), 1, y, 0.35f).onComplete([me] {
      if (PlayerSuiPian* q = me.get(); q && !q->picked_) q->touchable = true;
    });
  });
}

void PlayerSuiPian::onTriggerEnter(engine::Collider& other) {
  if (picked_ || !other.gameObject().compareTag(minigame::kTagPlayer)) return;
  // Set before anything is credited, so further contacts during the closing hop count nothing. The
  // fragment itself lives on until that hop ends.
  picked_ = true;
  touchable = false;
  AllNumberToLoad* n = AllNumberToLoad::ins;
  if (ID == 3) {
    HuoAllData::ChangeGjinengSui(1);
    if (n) n->numberToGaoJi += 1;
  } else if (ID == 2) {
    HuoAllData::ChangePjinengSui(1);
    if (n) n->numberToChuJi += 1;
  } else if (ID == 1) {
    HuoAllData::ChangejueseSui(1);
    if (n) n->numberToJuSe += 1;
  }
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->logEvent("pickup " + std::to_string(ID));
  engine::Ref<PlayerSuiPian> me(this);
  float y = transform().position().y;
  engine::tween::moveAxis(gameObject(), 1, y + 1, 0.15f).onComplete([me, y] {
    PlayerSuiPian* p = me.get();
    if (!p) return;  // the fragment left with its match
    engine::tween::moveAxis(p->gameObject(), 1, y, 0.35f).onComplete([me] {
      if (PlayerSuiPian* q = me.get()) q->world().destroy(&q->gameObject());
    });
  });
}
