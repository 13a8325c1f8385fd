/*
 * Draws one city's nodes, progress line and card from its table row and the saved level, and once
 * the city is cleared runs its train in an endless loop. ShowMe must come before anything that
 * reads the row: it checks the row, copies it and then calls ShowImage, which may start the train.
 * A trip is a chain of small steps; each one stores its successor in legNext_ and hands a tween or
 * a timer the job of calling it. Callbacks hold a Ref to the city and do nothing once it is gone.
 * The place held in the platform's queue is carried by placeHeld_ from leaveCity to deliver or
 * onDestroy.
 */
#include "hud/NewUI_SunToDiTuCity.h"

#include <algorithm>
#include <string>

#include <fmt/core.h>

#include "core/HuoAllData.h"
#include "core/config/config_set.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "hall/HallContext.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/Shops.h"
#include "hud/NewUI_CanShowDiTuNumber.h"
#include "hud/NewUI_CanShowSunToCity.h"
#include "hud/NewUI_Start.h"

ENGINE_COMPONENT(NewUI_SunToDiTuCity);

namespace {

constexpr const char* kTable = "Release/GKYangCheng";
constexpr float kTurnBackSeconds = 0.5f;
constexpr float kTurnOutSeconds = 0.1f;

// Leaves the picture alone when the node is unset or gone, or carries no Image, so a city with
// fewer pieces still draws the rest.
void setSprite(const engine::ObjectRef& node, const std::string& sprite) {
  engine::GameObject* o = node.get();
  engine::Image* image = o ? o->getComponent<engine::Image>() : nullptr;
  if (image) image->setSprite(sprite);
}

// Why the city's row cannot be drawn, or empty when it can.
std::string rowProblem(int cityId, const std::vector<ItemGKYangCHneg>& rows) {
  // Ids count from 1 and rows from 0: with 5 rows, id 5 takes row 4, while 0 and 6 are reported.
  if (cityId < 1 || static_cast<size_t>(cityId) > rows.size())
    return fmt::format("{}: no row for city {} (the table has {} rows); the map draws it as still ahead", kTable, cityId,
                       rows.size());
  const ItemGKYangCHneg& r = rows[static_cast<size_t>(cityId - 1)];
  std::string where = fmt::format("{}: row {} (CityID {})", kTable, cityId - 1, r.CityID);
  // ShowImage indexes the first three specialties without checking, so a shorter list has to be
  // turned away here.
  if (r.SpecialtyID.size() < static_cast<size_t>(NewUI_SunToDiTuCity::kLevelsPerCity))
    return fmt::format("{}: SpecialtyID has {} entries, the map needs {}; the city is drawn as still ahead", where,
                       r.SpecialtyID.size(), NewUI_SunToDiTuCity::kLevelsPerCity);
  if (r.number.size() < r.SpecialtyID.size())
    return fmt::format("{}: number has {} entries for {} specialties; the city is drawn as still ahead", where,
                       r.number.size(), r.SpecialtyID.size());
  return {};
}

}  // namespace

// Integer division drops the rest: Speed 11 over four specialties gives 2 s, and Speed 2 over
// three gives 0, which is raised to 1. An empty list counts as one leg, which avoids dividing by
// zero.
int NewUI_SunToDiTuCity::legSeconds(const ItemGKYangCHneg& city) {
  // Whole seconds, as the designers count them (Speed 10 over three legs is 3 s); a Speed below
  // the number of specialties would give 0 s legs and a train that loops without taking time.
  const int legs = std::max<int>(1, static_cast<int>(city.SpecialtyID.size()));
  return std::max(kShortestLegSeconds, city.Speed / legs);
}

void NewUI_SunToDiTuCity::readFields(const engine::TemplateFields& f) {
  if (f.has("MyFather")) MyFather = f.component<NewUI_CanShowDiTuNumber>("MyFather");
  f.read("MyCityID", MyCityID);
  ShowMeCity = f.component<engine::Button>("ShowMeCity");
  ToMeTrain = f.object("ToMeTrain");
  tmpMETe = f.component<NewUI_CanShowSunToCity>("tmpMETe");
  One = f.object("One");
  Two = f.object("Two");
  Three = f.object("Three");
  FillE = f.component<engine::Image>("FillE");
  f.read("OneFil", OneFil);
  f.read("TwoFil", TwoFil);
  f.read("ThreeFil", ThreeFil);
  f.read("tmpEnd", tmpEnd);
  f.read("tmpEndRol", tmpEndRol);
}

void NewUI_SunToDiTuCity::awake() {
  // Done on creation rather than in the first frame: the level panel refreshes the map in its
  // own first frame, which may come first and start the train.
  CanShow = false;
  if (NewUI_CanShowSunToCity* card = tmpMETe.get()) card->MyFather = this;
  // The angles are taken before any trip has turned the train; deliver turns it back to them
  // before it sets out again.
  if (engine::GameObject* train = ToMeTrain.get()) tmpTrainV3 = train->transform().localEulerAngles();
}

void NewUI_SunToDiTuCity::start() {
  engine::Ref<NewUI_SunToDiTuCity> self(this);
  if (engine::Button* b = ShowMeCity.get())
    b->onClick().add([self] {
      if (NewUI_SunToDiTuCity* me = self.get()) me->ButtonShowMySun();
    });
}

void NewUI_SunToDiTuCity::ShowMe() {
  const auto& rows = hall::config().tmpShowGKYangCheng.dataArray;
  std::string problem = rowProblem(MyCityID, rows);
  // Set before ShowImage runs, since that is what tells it whether tmpMeData may be indexed.
  rowOk_ = problem.empty();
  NewUI_CanShowSunToCity* card = tmpMETe.get();
  if (!rowOk_) {
    if (!reported_) engine::log::error(problem);
    reported_ = true;
    if (card) card->hasData = false;
    ShowImage(HuoAllData::ShowLeves());
    if (CanShow && card) card->ShowME();
    return;
  }
  // A usable row re-arms the report, so a row that goes bad again later is logged again.
  reported_ = false;
  // This is a copy: a running train reads its times and its load from the row taken at the last
  // usable refresh.
  tmpMeData = rows[static_cast<size_t>(MyCityID - 1)];
  if (card) {
    card->tmpMEData = tmpMeData;
    card->hasData = true;
  }
  ShowImage(HuoAllData::ShowLeves());
  // A card left open when the panel closed shows the level as it is now.
  if (CanShow && card) card->ShowME();
}

void NewUI_SunToDiTuCity::drawNodes(const std::string& one, const std::string& two, const std::string& three,
                                    float fill) {
  setSprite(One, one);
  setSprite(Two, two);
  setSprite(Three, three);
  if (engine::Image* line = FillE.get()) line->setFillAmount(fill);
}

// The exact matches are tried before the cleared case. With specialties 4, 5 and 6, a saved level
// of 5 marks the second node, 7 or -1 counts as cleared, and 3 is still ahead.
void NewUI_SunToDiTuCity::ShowImage(int tmpShowLevel) {
  NewUI_CanShowDiTuNumber* map = MyFather.get();
  if (!map) return engine::log::missing(gameObject(), "its map (field MyFather)", "the city shows no picture");
  if (!rowOk_) {
    drawNodes(map->SHui, map->SHui, map->BHui, 0);
    return;
  }
  const int s0 = tmpMeData.SpecialtyID[0], s1 = tmpMeData.SpecialtyID[1], s2 = tmpMeData.SpecialtyID[2];
  const engine::ObjectRef* markAt = nullptr;
  if (tmpShowLevel == s2) {
    drawNodes(map->SRed, map->SRed, map->BYellow, ThreeFil);
    markAt = &Three;
  } else if (tmpShowLevel == s1) {
    drawNodes(map->SRed, map->SYellow, map->BHui, TwoFil);
    markAt = &Two;
  } else if (tmpShowLevel == s0) {
    drawNodes(map->SYellow, map->SHui, map->BHui, OneFil);
    markAt = &One;
  } else if (tmpShowLevel == -1 || tmpShowLevel > s2) {
    drawNodes(map->SRed, map->SRed, map->BRed, ThreeFil);
    // GoTrain raises the counter, so later refreshes of a cleared city don't start a second chain
    // of legs beside the running one.
    if (TMPqCanShow == 0) GoTrain();
  } else {
    drawNodes(map->SHui, map->SHui, map->BHui, 0);
  }
  if (markAt)
    if (engine::GameObject* node = markAt->get()) map->placeMarker(*node);
}

void NewUI_SunToDiTuCity::ButtonShowMySun() {
  NewUI_CanShowSunToCity* card = tmpMETe.get();
  // CanShow alone decides between closing and opening, and it flips even when the city has no
  // card.
  if (CanShow) {
    if (card) card->gameObject().setActive(false);
    CanShow = false;
    return;
  }
  if (NewUI_CanShowDiTuNumber* map = MyFather.get()) map->canShowAgain();
  CanShow = true;
  if (card) card->ShowME();
}

// --- the train loop ---------------------------------------------------------------------------

bool NewUI_SunToDiTuCity::mapOnScreen() const {
  // A city without a map counts as on screen, so its train is moved rather than only timed.
  const NewUI_CanShowDiTuNumber* map = MyFather.get();
  return !map || map->onScreen();
}

// Starts one leg and records what follows it. A train on screen is tweened; one off screen is only
// timed, with its start and end kept so that it can be placed later. The successor is stored first
// because both kinds of callback read it from legNext_.
void NewUI_SunToDiTuCity::legTo(engine::Vec3 to, void (NewUI_SunToDiTuCity::*next)()) {
  const float seconds = static_cast<float>(legSeconds(tmpMeData));
  legNext_ = next;
  legTimed_ = false;
  engine::GameObject* train = ToMeTrain.get();
  if (train) {
    legFrom_ = train->transform().localPosition();
    legEnd_ = to;
    legSeconds_ = seconds;
    if (mapOnScreen()) return moveLeg(*train, seconds);
  }
  // Without a train on the map the trips still take their time and deliver.
  engine::Ref<NewUI_SunToDiTuCity> self(this);
  legTimed_ = train != nullptr;
  legClock_ = engine::tween::delayedCall(train ? train : &gameObject(), seconds, [self] {
    if (NewUI_SunToDiTuCity* me = self.get()) me->endTimedLeg();
  });
}

// Moves from wherever the train stands to legEnd_, which lets mapCameOnScreen use it for the rest
// of a leg. Linear easing matches the even progress assumed there.
void NewUI_SunToDiTuCity::moveLeg(engine::GameObject& train, float seconds) {
  engine::Ref<NewUI_SunToDiTuCity> self(this);
  legClock_ = engine::tween::localMove(train, legEnd_, seconds).setEase(engine::Ease::Linear).onComplete([self] {
    if (NewUI_SunToDiTuCity* me = self.get()) me->nextStep();
  });
}

void NewUI_SunToDiTuCity::endTimedLeg() {
  if (legTimed_)
    if (engine::GameObject* train = ToMeTrain.get())
      train->transform().setLocalPosition(legFrom_ + (legEnd_ - legFrom_) * 1.0f);  // as the move ends
  // Cleared before the next step, because that step may begin another timed leg and set the flag
  // again.
  legTimed_ = false;
  nextStep();
}

void NewUI_SunToDiTuCity::nextStep() {
  if (void (NewUI_SunToDiTuCity::*next)() = legNext_) (this->*next)();
}

void NewUI_SunToDiTuCity::mapCameOnScreen() {
  engine::GameObject* train = ToMeTrain.get();
  // Legs already being tweened, trips without a train and the stay in the city all have legTimed_
  // off, so they are left as they are.
  if (!legTimed_ || !train || !legClock_.isActive()) return;
  // For a 3 s leg with 1 s played, the train is put a third of the way along and tweened for the
  // remaining 2 s. The cap keeps the share at 1 or below and the remainder from going negative.
  const float played = std::min(legClock_.elapsed(), legSeconds_);
  // The timer has to go before the move takes over, or both would end the leg and the trip would
  // advance twice.
  legClock_.kill();
  legTimed_ = false;
  train->transform().setLocalPosition(legFrom_ + (legEnd_ - legFrom_) * (played / legSeconds_));
  moveLeg(*train, legSeconds_ - played);
}

void NewUI_SunToDiTuCity::leg(const engine::ObjectRef& to, void (NewUI_SunToDiTuCity::*next)()) {
  // The nodes are the train's siblings, so their local positions are its way points.
  engine::GameObject* node = to.get();
  engine::GameObject* train = ToMeTrain.get();
  // A node that can't be found makes the leg end where the train already stands: it takes its
  // usual time without moving.
  legTo(node ? node->transform().localPosition() : (train ? train->transform().localPosition() : engine::Vec3{}), next);
}

// Begins a trip. With Speed 10, three specialties and a Time of 5, it takes six legs of 3 s plus 5
// s, or 23 s, and longer if it has to wait for room at the platform.
void NewUI_SunToDiTuCity::GoTrain() {
  ++TMPqCanShow;
  leg(One, &NewUI_SunToDiTuCity::outToTwo);
}

void NewUI_SunToDiTuCity::outToTwo() { leg(Two, &NewUI_SunToDiTuCity::outToThree); }

void NewUI_SunToDiTuCity::outToThree() { leg(Three, &NewUI_SunToDiTuCity::stay); }

void NewUI_SunToDiTuCity::stay() {
  // A negative Time counts as no stay.
  const float seconds = static_cast<float>(std::max(0, tmpMeData.Time));
  engine::Ref<NewUI_SunToDiTuCity> self(this);
  auto then = [self] {
    if (NewUI_SunToDiTuCity* me = self.get()) me->leaveCity();
  };
  // The train's own scale, tweened to itself, serves as the timer of the stay.
  if (engine::GameObject* train = ToMeTrain.get())
    engine::tween::scale(*train, train->transform().localScale(), seconds).onComplete(then);
  else
    engine::tween::delayedCall(&gameObject(), seconds, then);
}

void NewUI_SunToDiTuCity::onDestroy() {
  // A train gone with the map gives its place in the platform's queue back.
  if (placeHeld_)
    if (NpcGetOutToShow* passengers = hall::manager()) passengers->trainNotComing();
  placeHeld_ = false;
}

void NewUI_SunToDiTuCity::leaveCity() {
  // Without the hall HUD or its manager there is no queue to wait for, so the train turns back at
  // once and holds no place.
  NpcGetOutToShow* platform = NewUI_Start::Ins ? hall::manager() : nullptr;
  if (!platform) {
    TrainGOBick();
    return;
  }
  engine::Ref<NewUI_SunToDiTuCity> self(this);
  platform->whenTrainRoom([self] {
    NewUI_SunToDiTuCity* me = self.get();
    if (!me) return false;
    // Marked before the way back starts, so that onDestroy can return the place if the city goes
    // during any of its legs.
    me->placeHeld_ = true;
    me->TrainGOBick();
    return true;
  });
}

void NewUI_SunToDiTuCity::TrainGOBick() {
  // The turn runs alongside the first leg back; at half a second it is over before even the
  // shortest leg ends.
  if (engine::GameObject* train = ToMeTrain.get()) engine::tween::localRotate(*train, tmpEndRol, kTurnBackSeconds);
  leg(Two, &NewUI_SunToDiTuCity::backToOne);
}

void NewUI_SunToDiTuCity::backToOne() { leg(One, &NewUI_SunToDiTuCity::backToEnd); }

void NewUI_SunToDiTuCity::backToEnd() { legTo(tmpEnd, &NewUI_SunToDiTuCity::deliver); }

void NewUI_SunToDiTuCity::deliver() {
  // The trade train's load comes round every trip: income, committed with the next routine batch.
  HuoAllData::RoutineChanges routine;
  // Pairs each specialty with its amount and stops at the shorter list: three specialties with
  // four amounts store three.
  const size_t goods = std::min(tmpMeData.SpecialtyID.size(), tmpMeData.number.size());
  for (size_t i = 0; i < goods; ++i) hall::storeSpecialty(tmpMeData.SpecialtyID[i], tmpMeData.number[i]);
  HuoAllData::ChangeGard(tmpMeData.GoldNumber, false);
  HuoAllData::ChangeWood(tmpMeData.WoodNumber, false);
  NpcGetOutToShow* passengers = hall::manager();
  // A held place is used up by trainComing, or given back if the hall HUD has gone in the
  // meantime. A train that left without one is shown through CanShowTrain.
  if (passengers && NewUI_Start::Ins) {
    if (placeHeld_) passengers->trainComing(tmpMeData);
    else passengers->CanShowTrain(tmpMeData);
  } else if (passengers && placeHeld_) {
    passengers->trainNotComing();
  }
  // The place is settled by now; leaving the flag set would make onDestroy give it back a second
  // time.
  placeHeld_ = false;
  if (engine::GameObject* train = ToMeTrain.get()) engine::tween::localRotate(*train, tmpTrainV3, kTurnOutSeconds);
  GoTrain();
}
