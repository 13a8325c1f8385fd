/*
 * Builds a race match from the loaded level asset, runs its start countdown and tears it down
 * again. LoadLeveSences checks the level first and then spawns scene, tracks, trains and
 * characters in a fixed order, since later steps use objects that earlier ones stored. When the
 * countdown reaches zero it calls PlayAgainCome, which sets trains and characters going, and
 * TearDownMatch destroys what the match recorded in allLoad. Other code comes in through the
 * MiniGameLinks functions or the static instance pointers, which are set in awake and cleared in
 * onDestroy.
 */
#include "minigame/LoadAllGameJevt.h"

#include <algorithm>

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/MiniGameLinks.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "minigame/Backpacks.h"
#include "minigame/Cameras.h"
#include "minigame/EndScreens.h"
#include "core/config/level_check.h"
#include "minigame/MatchCommon.h"
#include "minigame/PlayScreen.h"
#include "minigame/Props.h"
#include "minigame/Player.h"
#include "minigame/Rival.h"
#include "minigame/Track.h"
#include "minigame/Trains.h"
#include "minigame/Trees.h"

LoadAllGameJevt* LoadAllGameJevt::ins = nullptr;
AllNumberToLoad* AllNumberToLoad::ins = nullptr;
AllNumberToLoadAI* AllNumberToLoadAI::ins = nullptr;
TimeToGo* TimeToGo::ins = nullptr;
ENGINE_COMPONENT(LoadAllGameJevt);
ENGINE_COMPONENT(AllNumberToLoad);
ENGINE_COMPONENT(AllNumberToLoadAI);
ENGINE_COMPONENT(PlayData);
ENGINE_COMPONENT(AIData);
ENGINE_COMPONENT(AllCanFlowCube);
ENGINE_COMPONENT(TimeToGo);

using EventDispatchSync::EventDispatch;

namespace {

// The skin row of a saved id; an id outside the rows falls back to the first row.
template <class Row>
const Row* skinRow(const std::vector<Row>& rows, int id, const char* what) {
  // Callers must handle null: without rows there is no first row to fall back on.
  if (rows.empty()) return nullptr;
  // Ids start at 1 and the vector at 0: with three rows, id 3 gives index 2, while ids 0 and 4
  // both give the first row.
  if (id < 1 || static_cast<size_t>(id) > rows.size()) {
    engine::log::warning(std::string("mini-game: ") + what + " skin id " + std::to_string(id) +
                         " has no row; the first skin stands in");
    return &rows.front();
  }
  return &rows[static_cast<size_t>(id - 1)];
}

// Where a template's root stands.
engine::Vec3 templatePosition(const std::string& path) {
  // Reads the position from the template's data without making an object, so a template can serve
  // as a mere marker. A missing template, an absent field or a value that cannot be parsed gives
  // the default vector instead of an exception.
  engine::Assets* assets = engine::world().assets();
  if (!assets) return {};
  auto tpl = assets->prefab(path);
  if (!tpl || !tpl->root().contains("position")) return {};
  try {
    return engine::vec3FromJson(tpl->root()["position"], path);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

void LoadAllGameJevt::awake() {
  allLoad.clear();
  ins = this;
  connectLinks();
}

void LoadAllGameJevt::onDestroy() {
  // A newer instance may already have taken the pointer in its own awake, so only the current
  // holder clears it. The other components with an instance pointer follow the same rule.
  if (ins == this) ins = nullptr;
}

namespace {

// The play screen of a match being replayed (none once it closed).
void closePlayScreen() {
  if (GameMain::Ins)
    if (UIRockerPlay* screen = GameMain::Ins->tmpS.get()) screen->Close();
}

// The countdown of the match just built (none without its widget).
void startCountdown() {
  if (TimeToGo::ins) TimeToGo::ins->CanGoShowTime();
}

}  // namespace

void LoadAllGameJevt::connectLinks() {
  auto& links = world().service<MiniGameLinks>();
  links.closePlayScreen = closePlayScreen;
  links.buildLevel = [self = engine::Ref<LoadAllGameJevt>(this)](const std::string& scene) {
    return self && self->LoadLeveSences(scene);  // once the match's builder is gone, nothing is built
  };
  links.startCountdown = startCountdown;
  // The lighting preset's link belongs to the lights themselves (LightCanToMeClose).
}

void LoadAllGameJevt::logEvent(const std::string& what) {
  // Frames are counted from the build, so the text does not depend on how long the world has been
  // running: a start at frame 1230 in a match built at frame 1200 is logged as "30 start".
  log_.push_back(std::to_string(world().frame() - buildFrame_) + " " + what);
}

// An empty path gives null silently, so a level can leave a piece out, while a path that cannot be
// made is logged with the given description. The caller has to record the result, in most cases in
// allLoad, for TearDownMatch to find it.
engine::GameObject* LoadAllGameJevt::spawn(const std::string& path, const char* what) {
  if (path.empty()) return nullptr;
  engine::GameObject* o = engine::instantiate(path);
  if (!o) engine::log::error(std::string("mini-game: the ") + what + " template " + path + " could not be made");
  return o;
}

// Runs before the first spawn of a build, so there is nothing to destroy here. returnToHall comes
// first and freeHall second, the order their declarations give.
void LoadAllGameJevt::failBuild(const std::vector<std::string>& problems) {
  for (const auto& p : problems) engine::log::error("mini-game: the level cannot be played: " + p);
  minigame::returnToHall(false);
  minigame::freeHall(false);
  // The player pressed start and is back in the hall: say why nothing happened.
  if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow(kLevelRefusedToast);
}

bool LoadAllGameJevt::LoadLeveSences(const std::string& tmpChangJing) {
  // Done before the checks below, so a refused level also ends the match that was standing.
  if (built_) TearDownMatch(false);  // a fresh build replaces a match still standing
  GameMain* gm = GameMain::Ins;
  // LoadTrainGo and LoadLevePeopleToPlay use GameMain::Ins without a test of their own and rely on
  // this one.
  if (!gm || !gm->tmpLevelConfig || !gm->Assets) {
    failBuild({"no level asset is loaded"});
    return false;
  }
  const LeveConfig& L = *gm->tmpLevelConfig;
  std::string name = "level " + std::to_string(L.ID);
  // Problems are gathered instead of returned one by one, so a single attempt logs the whole list.
  // Issues that are not fatal are only warned about and do not stop the build.
  std::vector<std::string> problems;
  for (const auto& issue : config::checkLevel(L, *gm->Assets, name, &gm->tmpPiFuConfig)) {
    if (issue.fatal)
      problems.push_back(issue.text());
    else
      engine::log::warning("mini-game: " + issue.text());
  }
  if (!gm->Assets->exists(tmpChangJing)) problems.push_back(name + ": scene: template " + tmpChangJing + " is missing");
  // Both rows are looked up again when the pieces are built, and are dereferenced there untested.
  // A null row therefore has to refuse the level here.
  const TrainFbx* T = skinRow(gm->tmpPiFuConfig.TrainFbx, HuoAllData::ShowTrainID(), "train");
  const PlayerFbx* P = skinRow(gm->tmpPiFuConfig.PlayerFbx, HuoAllData::ShowPlayerID(), "character");
  if (!T || !gm->Assets->exists(T->PlayingTrainHandFBX) || !gm->Assets->exists(T->PlayingTrainBoxFBX))
    problems.push_back("skins: TrainFbx: the train skin's templates are missing");
  if (!P || !gm->Assets->exists(P->PlayingPlayerFBX)) problems.push_back("skins: PlayerFbx: the character template is missing");
  if (!problems.empty()) {
    failBuild(problems);
    return false;
  }

  // A copy, so that level() keeps describing this match after GameMain has moved on to another
  // level asset.
  level_ = L;
  // One number from the world's random source seeds the match's own. However many draws the match
  // makes, the world's sequence moves on by just this one.
  random_.seed(world().random().next());
  log_.clear();
  buildFrame_ = world().frame();
  gm->CanShowPlayering = 0;
  gm->CanShowPlayeringAI = 0;
  if (AllTreeManager::ins) AllTreeManager::ins->TreeAllCanShow = AllTreeManager::playerRange();

  LoadConFigeCameraBox(L);
  if (engine::GameObject* floor = spawn(L.tmpChengKeDiBiao, "passenger floor")) allLoad.push_back(floor);
  tmpGameObjectFather = spawn(L.GameObjectFather, "level parent");
  if (engine::GameObject* seed = spawn(L.thethreePos, "dividing point")) {
    tmpSeedTreePos = seed;
    allLoad.push_back(seed);
  }
  if (engine::GameObject* scene = spawn(tmpChangJing, "scene")) allLoad.push_back(scene);
  if (engine::GameObject* t = spawn(L.PlayToShowTrain.TarinGoMao, "player's track")) allLoad.push_back(t);
  if (engine::GameObject* t = spawn(L.aIToShowTrain.TarinGoMao, "rival's track")) allLoad.push_back(t);
  if (AllCanShowWood::ins) AllCanShowWood::ins->CanAddMyAllWoodWitherLittleGoShow(L.PlayToShowTrain.trainCanGoNumber);
  if (AllCanShowWoodAI::ins) AllCanShowWoodAI::ins->CanAddMyAllWoodWitherLittleGoShow(L.aIToShowTrain.trainCanGoNumber);
  // The trains come before the characters, because LoadLevePeopleToAI hands tmpTrainAI to the
  // rival. The player's carriages use the skin's template, while the rival's pieces are all named
  // by the level.
  LoadTrainGo(L.PlayToShowTrain.TarinObjectParent, L.PlayToShowTrain.TarinObject, T->PlayingTrainBoxFBX,
              L.PlayToShowTrain.IntToTrain);
  LoadTrainGoAI(L.aIToShowTrain.TarinObjectParent, L.aIToShowTrain.TarinObject, L.aIToShowTrain.TarinBoxObject,
                L.aIToShowTrain.IntToTrain);
  LoadLevePeopleToPlay(L.tmpCanPlayer);
  LoadLevePeopleToAI(L.tmpCanShowAi);
  // Until this line level() gives null and PlayAgainCome does nothing. A piece that failed to
  // spawn has been logged by now, but does not undo the build.
  built_ = true;
  started_ = false;
  logEvent("built " + std::to_string(L.ID));
  return true;
}

void LoadAllGameJevt::LoadConFigeCameraBox(const LeveConfig& tmpOne) {
  if (engine::GameObject* box = spawn(tmpOne.CameraQube, "camera box")) {
    tmpCanShow = box;
    allLoad.push_back(box);
    // The game camera's clamp lives for the whole run; each match gives it its own box.
    if (engine::GameObject* cam = minigame::gameCamera())
      if (auto* clamp = cam->getComponent<CamerPlaYGo>()) {
        clamp->allFather = box;
        clamp->CanGetGameObjevtToMe(*box, tmpOne.CameraPosY);
      }
  }
}

// Makes the parent, the head and then the carriages, each placed from the piece before it. The
// head's template comes from the selected skin. Each piece enters allLoad before the next one is
// tried, so after an early return the teardown still finds those already made.
void LoadAllGameJevt::LoadTrainGo(const std::string& TrainFather, const std::string& trainHand,
                                  const std::string& trainBox, int NumberCanShowNumberToTrain) {
  GameMain* gm = GameMain::Ins;
  const TrainFbx* T = skinRow(gm->tmpPiFuConfig.TrainFbx, HuoAllData::ShowTrainID(), "train");
  engine::GameObject* father = spawn(TrainFather, "player's train parent");
  if (!father) return;  // logged by spawn
  tmpFather = father;
  allLoad.push_back(father);
  TrainGo* go = father->getComponent<TrainGo>();
  engine::GameObject* head = spawn(T->PlayingTrainHandFBX, "player's train head");
  if (!head) return;  // logged by spawn
  // trainHand is never spawned here: only its position is used, so changing the skin does not move
  // the train's start.
  head->transform().setPosition(templatePosition(trainHand));
  tmpTrain = head;
  allLoad.push_back(head);
  head->setParent(father, true);
  TrainHand* hand = head->getComponent<TrainHand>();
  if (hand) hand->tmpMyFather = father;
  if (go) go->TarinHand = head;
  engine::GameObject* previous = head;
  for (int i = 0; i < NumberCanShowNumberToTrain; ++i) {
    engine::GameObject* box = spawn(trainBox, "player's carriage");
    // Further carriages would use the same template, so the train simply ends here.
    if (!box) break;
    box->setName("TarinBox_" + std::to_string(i));
    if (auto* holder = box->getComponent<TrainBoxFather>()) holder->TarinHand = hand;
    // Head and carriages share one parent, so their local positions can be compared directly. Only
    // z changes, and x and y carry on from the head. With the head at z -4, a first gap of 12 and
    // later gaps of 9, three carriages stand at 8, 17 and 26.
    engine::Vec3 at = previous->transform().localPosition();
    box->setParent(father, false);
    at.z += static_cast<float>(i == 0 ? T->TrainJianGe1 : T->TrainJianGe2);
    box->transform().setLocalPosition(at);
    allLoad.push_back(box);
    if (go) go->tmpAllTarn.push_back(box);
    previous = box;
  }
}

// Follows the steps of LoadTrainGo, but every template comes from the level and no skin is
// involved. The head is given no position, so it starts where its own template places it.
void LoadAllGameJevt::LoadTrainGoAI(const std::string& TrainFather, const std::string& trainHand,
                                    const std::string& trainBox, int NumberCanShowNumberToTrain) {
  engine::GameObject* father = spawn(TrainFather, "rival's train parent");
  if (!father) return;  // logged by spawn
  tmpFatherAI = father;
  allLoad.push_back(father);
  TrainGoAI* go = father->getComponent<TrainGoAI>();
  engine::GameObject* head = spawn(trainHand, "rival's train head");
  if (!head) return;  // logged by spawn
  tmpTrainAI = head;
  head->setParent(father, true);
  allLoad.push_back(head);
  TrainHandAI* hand = head->getComponent<TrainHandAI>();
  if (hand) hand->tmpMyFather = father;
  if (go) go->TarinHand = head;
  engine::GameObject* previous = head;
  for (int i = 0; i < NumberCanShowNumberToTrain; ++i) {
    engine::GameObject* box = spawn(trainBox, "rival's carriage");
    if (!box) break;
    box->setName("TarinBoxAI_" + std::to_string(i));
    if (auto* holder = box->getComponent<TrainBoxFatherAI>()) holder->TarinHand = hand;
    engine::Vec3 at = previous->transform().localPosition();
    box->setParent(father, false);
    // The rival's gaps are fixed numbers: with the head at local z 2, three carriages stand at 15,
    // 25 and 35.
    at.z += i == 0 ? 13.0f : 10.0f;
    box->transform().setLocalPosition(at);
    allLoad.push_back(box);
    if (go) go->tmpAllTarn.push_back(box);
    previous = box;
  }
}

void LoadAllGameJevt::LoadLevePeopleToPlay(const std::string& tmpPlayers) {
  const PlayerFbx* P = skinRow(GameMain::Ins->tmpPiFuConfig.PlayerFbx, HuoAllData::ShowPlayerID(), "character");
  engine::GameObject* player = spawn(P->PlayingPlayerFBX, "character");
  if (!player) return;  // logged by spawn
  tmpCshOW = player->getComponent<CeShiPlay>();
  // The level's player template is only a start marker here; the object itself comes from the
  // skin. The marker's y also becomes the match's ground height, so a marker at y 0.5 makes
  // groundHeight() return 0.5.
  engine::Vec3 start = templatePosition(tmpPlayers);
  groundY_ = start.y;
  player->transform().setPosition(start);
  allLoad.push_back(player);
}

void LoadAllGameJevt::LoadLevePeopleToAI(const std::string& tmpai) {
  engine::GameObject* rival = spawn(tmpai, "rival");
  if (!rival) return;  // logged by spawn
  tmpCshOWAI = rival->getComponent<AIGoScript>();
  // Needs LoadTrainGoAI to have run, or the rival would miss this match's train head.
  if (AIGoScript* ai = tmpCshOWAI.get()) ai->TarinHand = tmpTrainAI;
  allLoad.push_back(rival);
}

void LoadAllGameJevt::LoadAllDaoJu(int ID, AllDaoJu tmpDaoju, engine::Vec3 tmpTree) {
  int level = 0;
  // Finds the saved level of the prop and turns away every other kind. The player's saved data is
  // read whichever side felled the tree, so a prop the player has not unlocked is not dropped for
  // the rival either.
  switch (tmpDaoju) {
    case AllDaoJu::WuYun: level = HuoAllData::ShowWuYunLevel(); break;
    case AllDaoJu::Wu: level = HuoAllData::ShowYanWuLevel(); break;
    case AllDaoJu::Dao: level = HuoAllData::ShowDaoLevel(); break;
    case AllDaoJu::bangzi: level = HuoAllData::ShowMuBangLevel(); break;
    case AllDaoJu::zhuadan: level = HuoAllData::ShowBoolLevel(); break;
    default: return;
  }
  if (level == 0 || !GameMain::Ins) return;
  const DaoJuConfig& c = GameMain::Ins->tmpDaoJuConfig;
  std::string path;
  switch (tmpDaoju) {
    case AllDaoJu::WuYun: path = c.WuYun.WuYunss; break;
    case AllDaoJu::Wu: path = c.yanwudan.Yanwudan; break;
    case AllDaoJu::Dao: path = c.Dao_D.DaoWuTi; break;
    case AllDaoJu::bangzi: path = c.mugun.MuGunMoxing; break;
    // Only zhuadan reaches this default, because the first switch has already returned for kinds
    // without a case.
    default: path = c.zhadan.ZhaDanFBX; break;
  }
  engine::GameObject* prop = spawn(path, "prop");
  if (!prop) return;  // logged
  prop->transform().setPosition(tmpTree);
  PropPickup* pickup = prop->getComponent<PropPickup>();
  if (!pickup) {
    engine::log::error("mini-game: the prop template " + path + " has no prop component");
    // The prop is in no list yet, so the teardown would not find it; it has to be destroyed here.
    world().destroy(prop);
    return;
  }
  // A dropped stick is a pickup, not a stick in a hand.
  if (tmpDaoju == AllDaoJu::bangzi) {
    if (auto* dropped = prop->getComponent<BangZi_D>()) dropped->setEnabled(true);
    if (auto* held = prop->getComponent<Bangzi_D1>()) held->setEnabled(false);
  }
  // An ID other than the player's counts as the rival's, so the pickup and the log hold one of two
  // values.
  int side = ID == minigame::kPlayerSide ? minigame::kPlayerSide : minigame::kRivalSide;
  pickup->IDTwoShow = side;
  // The player's prop is torn down through allLoad. The rival's goes into the list of
  // AllDaoJuToAI, on which TearDownMatch calls Clange, and AiFlows runs only after its side is
  // set.
  if (side == minigame::kPlayerSide) {
    allLoad.push_back(prop);
  } else {
    if (AllDaoJuToAI::Ins) AllDaoJuToAI::Ins->AllDaoJuToAi.push_back(prop);
    pickup->AiFlows();
  }
  logEvent("prop " + std::to_string(side) + " " + std::to_string(static_cast<int>(tmpDaoju)));
}

void LoadAllGameJevt::PlayAgainCome() {
  if (!built_ || started_) return;
  // Set before any call out, so a handler of the event below that comes back in here returns at
  // once.
  started_ = true;
  // Each piece is looked up on its own, so a match that lacks one of them still starts the others.
  if (engine::GameObject* h = tmpTrain.get())
    if (auto* hand = h->getComponent<TrainHand>()) hand->CanGoAdd(false);
  if (engine::GameObject* h = tmpTrainAI.get())
    if (auto* hand = h->getComponent<TrainHandAI>()) hand->CanGoAdd(false);
  EventDispatch::Dispatch<bool>(EventConst::tmpCloseMeToPlay, true);
  if (CeShiPlay* player = tmpCshOW.get()) player->cANaDDmYpLAYERING();
  if (GameMain::Ins)
    if (UIRockerPlay* screen = GameMain::Ins->tmpS.get()) screen->enableButtons();
  if (AIGoScript* rival = tmpCshOWAI.get()) rival->CanGoGetWoodGoKillWood();
  logEvent("start");
}

void LoadAllGameJevt::TearDownMatch(bool resetCamera) {
  engine::World& w = world();
  minigame::setDarkness(false);
  // Found by tag across the whole world, so these objects need no entry in allLoad.
  for (engine::GameObject* old : minigame::findAllTagged(w, minigame::kTagOldWood)) w.destroy(old);
  engine::GameObject* camera = minigame::gameCamera();
  if (!camera && GameMain::Ins) camera = GameMain::Ins->tWO.get();
  if (camera) {
    // The camera is not destroyed with the match, so a tween it owns would go on moving it in the
    // hall.
    w.tweens().killOwnedBy(*camera);
    if (resetCamera)
      if (auto* follow = camera->getComponent<CamerGoPlay>()) follow->DIsMe();
  }
  // The casts give both pointers one type, without which the element type of the braced list could
  // not be deduced.
  for (TrackManagerBase* track : {static_cast<TrackManagerBase*>(AllCanShowWood::ins),
                                  static_cast<TrackManagerBase*>(AllCanShowWoodAI::ins)}) {
    if (!track) continue;
    // The slots' objects are destroyed while the slot lists are still filled; allDis runs on both
    // tracks only afterwards.
    for (auto& slot : track->allWoodCanGo)
      if (WoodMainBase* s = slot.get()) w.destroy(&s->gameObject());
  }
  if (AllCanShowWoodAI::ins) AllCanShowWoodAI::ins->allDis();
  if (AllCanShowWood::ins) AllCanShowWood::ins->allDis();
  // A reference whose object was already destroyed during the match gives null and is skipped.
  for (auto& o : allLoad)
    if (engine::GameObject* g = o.get()) w.destroy(g);
  if (AllDaoJuToAI::Ins) AllDaoJuToAI::Ins->Clange();
  allLoad.clear();
  if (engine::GameObject* father = tmpGameObjectFather.get()) w.destroy(father);
  tmpGameObjectFather = {};
  if (AllTreeManager::ins) AllTreeManager::ins->Next();
  // A countdown left running would later call PlayAgainCome and could start the next match too
  // early.
  if (TimeToGo::ins) TimeToGo::ins->StopCountdown();
  if (ShowAiCamera::ins) {
    w.tweens().killOwnedBy(ShowAiCamera::ins->gameObject());
    ShowAiCamera::ins->CanShowCamera(false);
  }
  tmpCshOW = {};
  tmpCshOWAI = {};
  // The log and the random source are left as they are until the next build, so matchLog() can
  // still be read after the teardown.
  built_ = false;
  started_ = false;
}

// --- per-level numbers ---

void AllNumberToLoad::awake() {
  ins = this;
  CanLoad();
}
void AllNumberToLoad::onDestroy() {
  if (ins == this) ins = nullptr;
}

// Without a loaded level the copy is emptied, but the five level numbers keep their earlier
// values. The fragment counters go back to zero in both cases.
void AllNumberToLoad::CanLoad() {
  tmpLevelConfig.reset();
  if (GameMain::Ins && GameMain::Ins->tmpLevelConfig) {
    tmpLevelConfig = GameMain::Ins->tmpLevelConfig;
    const LeveConfig& L = *tmpLevelConfig;
    NumberToWoodNumber = L.WoodNumberToGuiDao;
    NumberToCameraY = L.CameraPosY;
    TarinNumber = L.PlayToShowTrain.IntToTrain;
    SpeedToTrain = L.PlayToShowTrain.trainSpeed;
    NumberToShowWood = L.PlayToShowTrain.trainCanGoNumber;
  }
  numberToJuSe = numberToGaoJi = numberToChuJi = 0;
}

// Zeroes the numbers and counters but leaves tmpLevelConfig in place, so the two can disagree
// until CanLoad runs again.
void AllNumberToLoad::CanGoNextData() {
  NumberToWoodNumber = 0;
  NumberToCameraY = 0;
  TarinNumber = 0;
  SpeedToTrain = 0;
  NumberToShowWood = 0;
  numberToJuSe = numberToGaoJi = numberToChuJi = 0;
}

// Sets the numbers directly instead of from a level. The arguments follow the order of the named
// parameters in the declaration; int and float convert into each other silently, so swapped
// arguments would still compile.
void AllNumberToLoad::startAllData(int a, float b, int c, float d, int e) {
  NumberToWoodNumber = a;
  NumberToCameraY = b;
  TarinNumber = c;
  SpeedToTrain = d;
  NumberToShowWood = e;
  numberToJuSe = numberToGaoJi = numberToChuJi = 0;
}

void AllNumberToLoadAI::awake() {
  ins = this;
  CanShowAgain();
}
void AllNumberToLoadAI::onDestroy() {
  if (ins == this) ins = nullptr;
}

// Returns early without a level, keeping the earlier numbers. AllWoodCanSHow is not touched here;
// CanGoNextData sets it back to zero.
void AllNumberToLoadAI::CanShowAgain() {
  tmpLevelConfig.reset();
  if (!GameMain::Ins || !GameMain::Ins->tmpLevelConfig) return;
  tmpLevelConfig = GameMain::Ins->tmpLevelConfig;
  const LeveConfig& L = *tmpLevelConfig;
  NumberToWoodNumber = L.WoodNumberToGuiDao;
  NumberToCameraY = L.CameraPosY;
  TarinNumber = L.aIToShowTrain.IntToTrain;
  SpeedToTrain = L.aIToShowTrain.trainAddSpeed;
  NumberToShowWood = L.aIToShowTrain.trainCanGoNumber;
}

void AllNumberToLoadAI::CanGoNextData() {
  NumberToWoodNumber = 0;
  NumberToCameraY = 0;
  TarinNumber = 0;
  SpeedToTrain = 0;
  NumberToShowWood = 0;
  AllWoodCanSHow = 0;
}

void AllNumberToLoadAI::startAllData(int a, float b, int c, float d, int e) {
  NumberToWoodNumber = a;
  NumberToCameraY = b;
  TarinNumber = c;
  SpeedToTrain = d;
  NumberToShowWood = e;
}

void AllCanFlowCube::readFields(const engine::TemplateFields& f) {
  // Cleared first, so reading the fields a second time does not double the entries.
  tmpALL.clear();
  for (engine::GameObject* o : f.objects("tmpALL")) tmpALL.push_back(o);
}

// --- countdown ---

void TimeToGo::awake() { ins = this; }
void TimeToGo::onDestroy() {
  if (ins == this) ins = nullptr;
}

void TimeToGo::CanGoShowTime() {
  StopCountdown();
  int seconds = 1;
  if (GameMain::Ins && GameMain::Ins->tmpLevelConfig) seconds = GameMain::Ins->tmpLevelConfig->TotalTime;
  // The lower bound matters because play starts only when the count goes from 1 to 0: a countdown
  // beginning at 0 would end without starting the match. TotalTime must be set before the routine
  // starts, as Time() reads the member and takes no argument.
  TotalTime = std::max(1, seconds);
  routine_ = startRoutine(Time());
}

void TimeToGo::StopCountdown() {
  // The test lets this be called when no countdown was started or the last one has finished.
  // TotalTime stays where it stood, so a countdown stopped early does not end at -1.
  if (isRunning(routine_)) stopRoutine(routine_);
  routine_ = {};
}

void TimeToGo::CanGopLAYERiNG() {
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->PlayAgainCome();
}

// With a level time of 3 the event carries 3, 2, 1 and 0, one second apart. Play starts three
// seconds in, when the count drops from 1 to 0, just before the 0 is sent. One second later
// TotalTime becomes -1 and the loop ends, so counting() stays true for a moment after play has
// begun.
engine::Routine TimeToGo::Time() {
  while (TotalTime >= 0) {
    EventDispatch::Dispatch<int>(EventConst::TextTime, TotalTime);
    engine::log::info(std::to_string(TotalTime));
    co_await engine::waitSeconds(1);
    int before = TotalTime;
    TotalTime -= 1;
    // Called after the decrement, so code reached from here already sees TotalTime at 0.
    if (before == 1) CanGopLAYERiNG();
  }
}
