/*
 * Moves a person through the hall as a loop of walks and arrivals. CanPlayer sets the target in
 * CanGO and settles the arrival code in TeShuID, update steps towards the target, and GoNext acts
 * on the code, often by starting the next walk. Ordinary visitors go from the entrance through
 * security to the elevator, a shop or the ticket office, and the gate; thieves go after coins, and
 * gift-box visitors walk between two spots. The Timess routine counts a person's patience
 * alongside. Rooms are reached through static instances that may be null, so each use is tested.
 */
#include "hall/NPCgo_2D.h"

#include <algorithm>
#include <array>

#include "core/HuoAllData.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/DianTiJiao.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/HallHud.h"
#include "hall/JInZhanRoom.h"
#include "hall/NPCID.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/HallFacts.h"
#include "hall/OutMoney.h"
#include "hall/RoomToShouPiao.h"
#include "hall/Room_JianPiao.h"
#include "hall/ShopRoomBase.h"

ENGINE_COMPONENT(NPCgo_2D);

namespace {

// The root's elevator is preferred, and DianTiJiao::Ins serves only when there is no root. Callers
// must be ready for null.
DaiTiMain* floorHall(int floor) {
  DianTiJiao* car = AllRoomMain::ins ? AllRoomMain::ins->tmpDainTi.get() : DianTiJiao::Ins;
  return car ? car->floor(floor) : nullptr;
}

Room_JianPiao* gate() { return AllRoomMain::ins ? AllRoomMain::ins->tmpJianPiao.get() : nullptr; }

engine::GameObject* gateEntry() {
  Room_JianPiao* g = gate();
  return g ? g->tmpJinZhan.get() : nullptr;
}

}  // namespace

NPCID* NPCgo_2D::identity() const { return getComponent<NPCID>(); }

float NPCgo_2D::walkStep() const { return hall::doubleSpeed() ? speed * 2 : speed; }

// The IntoCar code covers the walk to a spot in the car, before GoNext makes the person the car's
// child; the parent test covers the ride itself.
bool NPCgo_2D::inElevator() const {
  if (TeShuID == ArrivalCode::IntoCar) return true;
  DianTiJiao* car = DianTiJiao::Ins;
  return car && car->JiaoZi && gameObject().parent() == car->JiaoZi.get();
}

// A walk may already have been started through CanPlayer when this runs, so the person goes idle
// only if CanGoS is false. ToDianTi begins at floor 1, where rideTo will look for the first lift
// queue.
void NPCgo_2D::start() {
  speed = hall::config().tmpALLDataTOConfig.SpeedToNpc2;
  if (NPCID* i = identity()) tmpMeBags = i->Bag;
  ToDianTi = 1;
  // Standing still (in a queue, at a counter, riding) a person has nothing to do in a frame.
  if (!CanGoS) setIdle(true);
}

// The flag and the idle state must change together: a person told to walk while still idle would
// not get the updates that move it.
void NPCgo_2D::setWalking(bool walking) {
  CanGoS = walking;
  setIdle(!walking);
}

void NPCgo_2D::update() {
  if (!CanGoS) return;
  engine::Transform& t = transform();
  // The coin's position is read anew each frame, because a fresh coin may still be falling when
  // the thief sets out.
  if (TeShuID == ArrivalCode::ThiefAtCoin && isThief()) {
    if (engine::GameObject* coin = CanGO.get()) {
      engine::Vec3 target = coin->transform().position();
      engine::Vec3 p = engine::moveTowards(t.position(), target, speed);
      t.setPosition(p);
      if ((p - target).length() < 1e-5f) {
        setWalking(false);
        GoNext();
      }
    } else {
      // The coin went before the thief got there, so CANgodIS drops it and looks for another.
      CANsHOWXiaoTou = false;
      setWalking(false);
      CANgodIS();
    }
    // A thief still walking goes on to the common step below, so in one frame it covers speed plus
    // walkStep(): 0.02 + 0.02, or 0.02 + 0.04 at double speed.
    if (!CanGoS) return;
  }
  engine::GameObject* target = CanGO.get();
  if (!target) {
    // The target left the game: the person arrives where it stands and the arrival decides.
    setWalking(false);
    GoNext();
    return;
  }
  engine::Vec3 to = target->transform().position();
  engine::Vec3 p = engine::moveTowards(t.position(), to, walkStep());
  t.setPosition(p);
  if ((p - to).length() < 1e-5f) {
    // Walking is switched off before GoNext, which may start the next walk through CanPlayer;
    // switching it off afterwards would cancel that walk.
    setWalking(false);
    GoNext();
  }
}

// Character state 1 is walking and 0 is standing. Smoke is switched only for FSMID 3, and an FSMID
// outside 1 to 3 never gets the walking state from here.
void NPCgo_2D::walkAnimation(bool walking) {
  NPCID* i = identity();
  if (!i)
    return engine::log::missing(gameObject(), "component NPCID", "the passenger walks without its walk animation");
  if (walking) {
    if (i->FSMID == 3 && i->Smoke) i->Smoke->setActive(true);
    if (i->FSMID >= 1 && i->FSMID <= 3) hall::changeCharacterState(&gameObject(), 1);
  } else {
    if (i->FSMID == 3 && i->Smoke) i->Smoke->setActive(false);
    hall::changeCharacterState(&gameObject(), 0);
  }
}

void NPCgo_2D::setColliderOn(bool on) {
  if (auto* c = getComponent<engine::BoxCollider>()) c->setEnabled(on);
}

void NPCgo_2D::setShadow(bool shown) {
  if (NPCID* i = identity(); i && i->YingZi) i->YingZi->setActive(shown);
}

void NPCgo_2D::thiefBar(bool shown) { hall::publish(&HallFacts::thiefTappable, shown); }

// Starts a walk and settles what its arrival will mean. A null target is allowed: update then
// finds nothing to walk to and calls GoNext where the person stands, so the chain of moves does
// not break.
void NPCgo_2D::CanPlayer(engine::GameObject* CanGoPos, ArrivalCode tmpTeID) {
  if (storesArrivalCode(tmpTeID)) {
    TeShuID = tmpTeID;
  } else if (tmpTeID == ArrivalCode::SecurityFront) {
    if (auto stored = JInZhanRoom::approachFront(CanGoPos, *this)) TeShuID = *stored;
  }
  // Both branches need the old CanGO, the spot being left: it tells whose belt gets the bag, or
  // which ticket office spot lets the person go. They must run before CanGO is overwritten below.
  if (tmpTeID == ArrivalCode::Scanner) {
    JInZhanRoom::handOverBag(CanGO.get(), *this);
  } else if (tmpTeID == ArrivalCode::TicketWindow) {
    if (ShouPiaoDian* leaving = CanGO ? CanGO->getComponent<ShouPiaoDian>() : nullptr) leaving->getOutNpc(*this);
  }
  setWalking(true);
  CanGO = CanGoPos;
  lastMoveTime = world().time();
  walkAnimation(true);
  engine::Vec3 s = ScaleMe;
  // The sign is worked out from the stored ScaleMe each time, so turns do not add up. With
  // ScaleMe.x at 1, a target to the right gives 1; one to the left, at the same x or missing gives
  // -1.
  if (!(CanGoPos && CanGoPos->transform().position().x > transform().position().x)) s.x = -s.x;
  transform().setLocalScale(s);
}

void NPCgo_2D::GoNext() {
  walkAnimation(false);
  switch (TeShuID) {
    // The person just stands here; JinZhanDianWei's CanNext or CanGoAnJian sends it on later.
    case ArrivalCode::QueueMoveUp:
    case ArrivalCode::WaitingForScanner:
      break;
    case ArrivalCode::SecurityFront:
      JInZhanRoom::frontArrival(CanGO.get(), *this);
      break;
    case ArrivalCode::Scanner:
      if (JInZhanRoom* room = JInZhanRoom::ins) room->scannerArrival(*this);
      break;
    case ArrivalCode::BagPickup:
      AnJianGoNext();
      break;
    case ArrivalCode::IntoCar: {
      if (!isWealthy()) setColliderOn(false);
      if (isThief()) thiefBar(false);
      setShadow(false);
      KanPlayDian* spot = CanGO ? CanGO->getComponent<KanPlayDian>() : nullptr;
      DianTiJiao* car = DianTiJiao::Ins;
      // As the car's child the person moves with it, and inElevator() goes on recognising it
      // during the ride.
      if (car && car->JiaoZi) gameObject().setParent(car->JiaoZi.get(), true);
      if (spot && spot->MyFather) spot->MyFather->boarderIn(*this);
      break;
    }
    case ArrivalCode::OutOfCar: {
      if (!isWealthy()) setColliderOn(true);
      setShadow(true);
      // ToDianTi was the destination during the ride; on stepping out it becomes the floor the
      // person is recorded as standing on.
      XiaoTouDangQiLouCeng = ToDianTi;
      if (isThief()) {
        if (GetOut == kCaught) {
          // Caught while riding: it leaves through the gate, on floor 2.
          if (ToDianTi == 2) CanPlayer(gateEntry(), ArrivalCode::GateEntry);
          else rideTo(2);
        } else if (Money) {
          // This coin was chosen before the ride by CanGoMoneyXiaoTou, which sent the thief to the
          // coin's floor.
          CanPlayer(&Money->gameObject(), ArrivalCode::ThiefAtCoin);
        } else {
          // The coin vanished during the ride. The flag has to be cleared first, as
          // CanGoMoneyXiaoTou returns at once while it is set.
          CANsHOWXiaoTou = false;
          CanGoMoneyXiaoTou();
        }
        thiefBar(true);
      } else if (isGiftBox()) {
        setColliderOn(true);
        hall::publish(&HallFacts::giftBoxVisitorWaiting, true);
        // The wait comes from the third row in whole seconds. With fewer than three rows, or a
        // time that cuts to 0, it is 5.
        const auto& gg = hall::config().tmpShowGG.dataArray;
        int t = gg.size() > 2 ? static_cast<int>(gg[2].time) : 0;
        TotalTime = t == 0 ? 5 : t;
        // The ID of -1 names no shop, so Timess skips its shop step. The countdown runs while the
        // visitor walks.
        StartTimess(nullptr, -1);
        LiHeGo2Lou();
      } else {
        GOBuyMeIDTo_4(0);
      }
      break;
    }
    case ArrivalCode::ElevatorWait: {
      if (isThief()) {
        setColliderOn(false);
        thiefBar(false);
      }
      KanPlayDian* spot = CanGO ? CanGO->getComponent<KanPlayDian>() : nullptr;
      if (spot && spot->MyFather) spot->MyFather->Go();
      break;
    }
    case ArrivalCode::TicketOfficeQueue:
      if (RoomToShouPiao* office = RoomToShouPiao::ins) office->queueArrival(CanGO.get(), *this);
      break;
    case ArrivalCode::TicketWindow:
      if (GouPaoDian* point = CanGO ? CanGO->getComponent<GouPaoDian>() : nullptr) point->CanShowGouPiao(*this);
      break;
    case ArrivalCode::TicketOfficeExit:
      CanPlayer(gateEntry(), ArrivalCode::GateEntry);
      break;
    case ArrivalCode::GateEntry:
      if (Room_JianPiao* g = gate()) CanPlayer(g->GetoutDian(*this), ArrivalCode::GateQueue);
      break;
    case ArrivalCode::GateQueue:
      setShadow(false);
      if (Room_JianPiao* g = gate(); g && g->tmpMEchu) g->tmpMEchu->ComeToME();
      break;
    case ArrivalCode::GatePassage:
      if (Room_JianPiao* g = gate(); g && g->tmpMEchu) g->tmpMEchu->MeNpcSHowAndDoor(*this);
      break;
    // The first counter is only a stop on the way to the second. If the shop or that spot is
    // absent, the customer goes on to the ticket office.
    case ArrivalCode::SnackFirstCounter: {
      ShopRoomBase* shop = AllRoomMain::ins ? AllRoomMain::ins->shopOf(AllRoomToBuy::RoomToXiaoMaiDian) : nullptr;
      engine::GameObject* counter = shop ? shop->secondCounterSpot() : nullptr;
      if (counter) CanPlayer(counter, ArrivalCode::SnackCounter);
      else GOBuyMeIDTo_4(-2);
      break;
    }
    case ArrivalCode::PastSecurity:
      if (isGiftBox()) LiHeGo();
      else AddTask();
      break;
    case ArrivalCode::TrainExitWaypoint: GoBick(); break;
    case ArrivalCode::ExitWaypoint: GoOut(); break;
    case ArrivalCode::EntranceWaypoint: GoRoom(); break;
    case ArrivalCode::EntranceWaypointBack: GoBickRoom(); break;
    // CanGoPlaingLiHe is looked at on arrival, so a visitor finishes the current walk before it
    // leaves. Until then it goes back and forth between the upper and lower spots.
    case ArrivalCode::GiftBoxUpperSpot:
      if (CanGoPlaingLiHe) LiHeGOBick();
      else LiHeGoDownDian();
      break;
    case ArrivalCode::GiftBoxLowerSpot:
      if (CanGoPlaingLiHe) LiHeGOBick();
      else LiHeGo2Lou();
      break;
    case ArrivalCode::ThiefAtCoin: CANgodIS(); break;
    case ArrivalCode::ThiefWaiting: CANsHOWXiaoTou = false; break;
    // The shops' codes are sorted into exit, queue and counter, and tmpMERoom tells which shop is
    // meant. A code that is none of these does nothing.
    default: {
      const ShopArrival at = shopArrivalOf(TeShuID);
      ShopRoomBase* shop = AllRoomMain::ins ? AllRoomMain::ins->shopOf(tmpMERoom) : nullptr;
      if (at == ShopArrival::Exit) {
        GOBuyMeIDTo_4(-2);
      } else if (at == ShopArrival::Queue || at == ShopArrival::Counter) {
        // A shop that is gone sends its customer on to the ticket office.
        if (!shop || !CanGO) GOBuyMeIDTo_4(-2);
        else if (at == ShopArrival::Queue) shop->CanBuyMeGo(*CanGO.get(), *this);
        else shop->InGoBuy(*CanGO.get(), *this);
      }
      break;
    }
  }
}

// Runs once per entrance waypoint, and the first run records the scale and visitor type. With
// three waypoints, three calls walk to indexes 0, 1 and 2; the fourth finds none left, leaves
// tmpNextGo at 4 and ends the entrance walk.
void NPCgo_2D::GoRoom() {
  if (tmpNextGo == 0) {
    ScaleMe = transform().localScale();
    if (NPCID* i = identity()) PlayerID = i->MyID;
    if (isThief() || isWealthy()) setColliderOn(false);
  }
  speed = hall::config().tmpALLDataTOConfig.SpeedToNpc2;
  int n = static_cast<int>(allDianWei.size());
  int at = tmpNextGo++;
  if (at < n) {
    CanPlayer(allDianWei[at].get(), ArrivalCode::EntranceWaypoint);
    return;
  }
  // A wealthy visitor stops here with its collider on, until TuHaoGo sends it in or back.
  if (isWealthy()) {
    hall::publish(&HallFacts::wealthyVisitorWaiting, true);
    setColliderOn(true);
    return;
  }
  GoRoomNei();
}

// Sets the walking speed for the hall and asks security for a spot. When the queue is full, the
// room keeps the person on its waiting list and it stands here until called.
void NPCgo_2D::GoRoomNei() {
  const auto& tuning = hall::config().tmpALLDataTOConfig;
  speed = isThief() ? tuning.SpeedToXiaoTou : tuning.SpeedToNpc;
  if (JInZhanRoom* room = JInZhanRoom::ins) room->GetOutDian(*this, false);
}

void NPCgo_2D::GoBickRoom() {
  int n = static_cast<int>(allDianWei.size());
  // After a full entrance walk over three waypoints tmpNextGo is 4, so it becomes 2, the last
  // index. The calls then walk to 2, 1 and 0, and the one that finds -1 removes the person.
  if (tmpNextGo > n) tmpNextGo -= 2;
  engine::log::info("tmpNextGo" + std::to_string(tmpNextGo));
  engine::log::info("allDianWei.Length" + std::to_string(n));
  if (tmpNextGo < 0 || tmpNextGo >= n) {
    if (NpcGetOutToShow* mgr = hall::manager()) mgr->forget(*this);
    world().destroy(&gameObject());
    return;
  }
  speed = hall::config().tmpALLDataTOConfig.SpeedToNpc2;
  CanPlayer(allDianWei[tmpNextGo].get(), ArrivalCode::EntranceWaypointBack);
  --tmpNextGo;
}

void NPCgo_2D::TuHaoGo(bool CanGo) {
  // The collider is destroyed rather than disabled, so later setColliderOn calls find nothing to
  // switch on.
  if (auto* c = getComponent<engine::BoxCollider>()) world().destroy(c);
  if (CanGo) GoRoomNei();
  else GoBickRoom();
}

// Undoes handOverBag: the belt bag is destroyed and the person's own bag shown again. Without a
// belt bag both steps are skipped.
void NPCgo_2D::AnJianGoNext() {
  if (JinZhanaoGuo* bag = Bage.get()) {
    bag->CloseBoxGo();
    Bage = nullptr;
    ShowMeBags();
  }
  DaiTiMain* first = floorHall(1);
  CanPlayer(first ? first->tmpDianTodIANtIQIna.get() : nullptr, ArrivalCode::PastSecurity);
}

// Until the spot is found, ToDianTi is the floor the person is on; after that it is the
// destination. For a thief on floor 1 with a coin on floor 3, the queue spot comes from floor 1's
// hall, and OutOfCar later reads 3.
void NPCgo_2D::rideTo(int floor) {
  DaiTiMain* here = floorHall(ToDianTi);
  if (!here) return engine::log::missing(gameObject(), "the lift hall of its floor", "the passenger does not ride");
  KanPlayDian* spot = here->GetOutDian(*this);
  ToDianTi = floor;
  if (!spot)
    return engine::log::missing(here->gameObject(), "the overflow spot (field tmpCanAllInNpc)",
                                "the passenger does not ride");
  spot->CanAddToPaiDuiList(*this);
  CanPlayer(&spot->gameObject(), ArrivalCode::ElevatorWait);
}

void NPCgo_2D::AddTask() {
  if (isThief()) {
    hall::publish(&HallFacts::thiefCame, *this);
    setColliderOn(true);
    CanGoMoneyXiaoTou();
    return;
  }
  AllRoomMain* root = AllRoomMain::ins;
  if (!root) return engine::log::missing(gameObject(), "the hall's root (AllRoomMain)", "the passenger is not sent on");
  AllRoomToBuy room = root->GetOutRoom();
  // With no shop to visit, nullRoom turns into the ticket office, whose floor is its MyLouID, or 2
  // when there is no office.
  tmpMERoom = room == AllRoomToBuy::nullRoom ? AllRoomToBuy::RoomToMaiPiao : room;
  if (room == AllRoomToBuy::RoomToMaiPiao) return;
  int floor = 0;
  if (tmpMERoom == AllRoomToBuy::RoomToMaiPiao) {
    floor = RoomToShouPiao::ins ? RoomToShouPiao::ins->MyLouID : 2;
  } else if (ShopRoomBase* shop = root->shopOf(tmpMERoom)) {
    floor = shop->MyLouID;
  }
  rideTo(floor);
}

void NPCgo_2D::ticketOfficeTrip() {
  // Set before the ride, so that GOBuyMeIDTo_4(0) takes the ticket office case when the person
  // steps out.
  tmpMERoom = AllRoomToBuy::RoomToMaiPiao;
  rideTo(RoomToShouPiao::ins ? RoomToShouPiao::ins->MyLouID : 2);
}

// The value -2 asks for the ticket office outright; any other value goes by tmpMERoom.
void NPCgo_2D::GOBuyMeIDTo_4(int tmpQ) {
  if (tmpQ == -2) {
    ticketOfficeTrip();
    return;
  }
  switch (tmpMERoom) {
    case AllRoomToBuy::RoomToKFCmain:
    case AllRoomToBuy::RoomToCoffeeMain:
    case AllRoomToBuy::RoomToTeChanDian:
    case AllRoomToBuy::RoomToChaPuMain:
    case AllRoomToBuy::RoomToXiaoMaiDian: {
      ShopRoomBase* shop = AllRoomMain::ins ? AllRoomMain::ins->shopOf(tmpMERoom) : nullptr;
      engine::GameObject* spot = shop ? shop->CanOutDIan(*this) : nullptr;
      // A shop that is gone, has no spot to give or has CanGoBuy off below passes the customer on
      // to the ticket office, so it is not left standing.
      if (!spot) {
        ticketOfficeTrip();
        return;
      }
      shop->OutBoolCanShow();
      if (shop->CanGoBuy) CanPlayer(spot, shop->queueArrivalCode());
      else ticketOfficeTrip();
      return;
    }
    case AllRoomToBuy::RoomToMaiPiao:
      if (RoomToShouPiao* office = RoomToShouPiao::ins) CanPlayer(office->GetOutDian(*this), ArrivalCode::TicketOfficeQueue);
      return;
    default:
      return;
  }
}

void NPCgo_2D::GouPiaoEnd(engine::GameObject* tmpPlayerGo) { CanPlayer(tmpPlayerGo, ArrivalCode::TicketOfficeExit); }

void NPCgo_2D::CanShowMoney(int Number) {
  AllRoomMain* root = AllRoomMain::ins;
  NpcGetOutToShow* mgr = hall::manager();
  if (!root || !mgr) return;
  engine::GameObject* coin = hall::instantiate(hall::config().tmpALLDataTOConfig.Money, &root->gameObject());
  if (!coin) return;  // logged by the loader; an empty path makes none
  // A random sideways shift spreads the coins out. With the person at y 2, the coin starts at 2.5
  // and drops to 2.2 and then 1.9, in two moves of half a second.
  static constexpr std::array<float, 5> kOffsets{0.25f, -0.05f, -0.15f, 0.15f, 0.3f};
  engine::Vec3 me = transform().position();
  engine::Vec3 p{me.x + kOffsets[world().random().range(0, 5)], me.y + 0.5f, -0.3f};
  coin->transform().setLocalPosition(p);
  OutMoney* money = coin->getComponent<OutMoney>();
  if (!money) money = &coin->addComponent<OutMoney>();
  engine::Ref<OutMoney> falling(money);
  engine::tween::sequence(coin)
      .append(engine::tween::localMove(*coin, p + engine::Vec3{0.05f, -0.3f, 0}, 0.5f))
      .append(engine::tween::localMove(*coin, p + engine::Vec3{0, -0.6f, 0}, 0.5f))
      .appendCallback([falling] {
        if (OutMoney* m = falling.get()) m->land();  // gone when it was taken before it landed
      });
  // The two bonuses do not multiply: for a Number of 10 the coin is worth 20 while CanDoubeBool is
  // on, whoever pays; otherwise it is 50 from a wealthy visitor and 10 from others.
  money->MeNumber = mgr->CanDoubeBool ? 2 * Number : isWealthy() ? 5 * Number : Number;
  money->OutLouID = ToDianTi;
  if (auto* c = coin->getComponent<engine::BoxCollider>()) c->setEnabled(true);
  OutMoney::addTo(mgr->tmpAllMoney, *money);
  // A thief at large without a coin is told at once. If it is still walking to its waiting spot
  // the call does nothing, since CANsHOWXiaoTou stays set until it arrives.
  NPCgo_2D* thief = mgr->tmpXiaoTouNpc.get();
  if (thief && !thief->Money && thief->xiaoTouGo) thief->CanGoMoneyXiaoTou();
}

void NPCgo_2D::CanSHowTime(engine::GameObject* Dian, int ID, int Time) {
  TotalTime = Time == 0 ? 5 : Time;
  StartTimess(Dian, ID);
}

void NPCgo_2D::StartTimess(engine::GameObject* Dian, int ID) {
  // The earlier countdown is stopped first; two routines would both lower TotalTime and halve the
  // wait.
  stopRoutine(patience_);
  patience_ = startRoutine(Timess(engine::ObjectRef(Dian), ID));
}

// Counts TotalTime down once a second until the person is served or gives up. Starting from 2, it
// reads 1, then 0, where the person gives up, then -1, which ends the loop. Dian is a handle of
// the routine's own, so a counter destroyed during the wait reads as null.
engine::Routine NPCgo_2D::Timess(engine::ObjectRef Dian, int ID) {
  while (!(TotalTime < 0 || CanBuy)) {
    co_await engine::waitSeconds(1);
    TotalTime -= 1;
    if (isGiftBox()) {
      // LiHeGOBick may set TotalTime to -3 during the wait. Returning here keeps its published -1
      // from being overwritten.
      if (TotalTime < 0) co_return;
      hall::publish(&HallFacts::giftBoxWait, TotalTime);
    }
    if (TotalTime == 0) {
      // IDs count the shops from 1 while the enum counts from 0, so ID 1 looks up the room with
      // value 0.
      if (ID >= 1 && ID <= 5) {
        ShopRoomBase* shop = AllRoomMain::ins ? AllRoomMain::ins->shopOf(static_cast<AllRoomToBuy>(ID - 1)) : nullptr;
        if (shop && Dian) shop->CanGONpcBuy(*Dian.get(), *this);
      }
      if (isGiftBox()) {
        LiHeGOBick();
        hall::publish(&HallFacts::giftBoxWait, -1);
      } else {
        GOBuyMeIDTo_4(-2);
      }
    }
  }
}

void NPCgo_2D::CloseMeBags() {
  if (tmpMeBags) tmpMeBags->setActive(false);
}

void NPCgo_2D::ShowMeBags() {
  if (tmpMeBags) tmpMeBags->setActive(true);
}

void NPCgo_2D::CanShowChePiao(int Number) { HuoAllData::ChangeChePiao(Number, false); }

// Called once per exit waypoint, with a counter of its own, so the count left by the entrance walk
// does not matter. The call after the last waypoint ends in GoDis.
void NPCgo_2D::GoOut() {
  speed = hall::config().tmpALLDataTOConfig.SpeedToNpc;
  setShadow(false);
  if (NPCID* i = identity(); i && i->tmpTe) i->tmpTe->setActive(false);
  int n = static_cast<int>(allDianWei.size());
  if (tmpNextGoDis < n) {
    CanPlayer(allDianWei[tmpNextGoDis++].get(), ArrivalCode::ExitWaypoint);
    return;
  }
  GoDis();
}

// This is the way out that counts in peopleOut; GoBickRoom, LiHeGOBick and GoDis2 destroy a person
// without adding to it.
void NPCgo_2D::GoDis() {
  if (NpcGetOutToShow* mgr = hall::manager()) {
    mgr->forget(*this);
    ++mgr->peopleOut;
    if (isGiftBox()) mgr->GetOutLiHe();
  }
  world().destroy(&gameObject());
}

void NPCgo_2D::GoBick() {
  // True only on the first call for a person that has not used GoRoom, which would have recorded
  // the scale and type already.
  if (tmpNextGo == 0 && tmpNextGoDis2 == 0) {
    ScaleMe = transform().localScale();
    if (NPCID* i = identity()) PlayerID = i->MyID;
  }
  speed = hall::config().tmpALLDataTOConfig.SpeedToNpc2;
  if (tmpNextGoDis2 < static_cast<int>(allDianWei.size())) {
    CanPlayer(allDianWei[tmpNextGoDis2++].get(), ArrivalCode::TrainExitWaypoint);
    return;
  }
  GoDis2();
}

void NPCgo_2D::GoDis2() { world().destroy(&gameObject()); }

void NPCgo_2D::LiHeGo() { rideTo(2); }

void NPCgo_2D::LiHeGo2Lou() {
  NpcGetOutToShow* mgr = hall::manager();
  CanPlayer(mgr ? mgr->GoDian.get() : nullptr, ArrivalCode::GiftBoxUpperSpot);
}

void NPCgo_2D::LiHeGoDownDian() {
  NpcGetOutToShow* mgr = hall::manager();
  CanPlayer(mgr ? mgr->BickDian.get() : nullptr, ArrivalCode::GiftBoxLowerSpot);
}

void NPCgo_2D::LiHeGOBick() {
  hall::publish(&HallFacts::giftBoxVisitorWaiting, false);
  hall::publish(&HallFacts::giftBoxWait, -1);
  // Either value stops the patience routine: CanBuy ends its loop, and the negative time makes a
  // wait in progress return early.
  CanBuy = true;
  TotalTime = -3;
  // From floor 2 the visitor can walk to the gate; on any other floor it is removed where it
  // stands.
  if (XiaoTouDangQiLouCeng == 2) {
    CanPlayer(gateEntry(), ArrivalCode::GateEntry);
    return;
  }
  if (NpcGetOutToShow* mgr = hall::manager()) {
    mgr->forget(*this);
    // Leaving without the gate still makes room for the next gift-box visitor.
    mgr->GetOutLiHe();
  }
  world().destroy(&gameObject());
}

// Picks the thief's next target. CANsHOWXiaoTou is its busy flag: set here and cleared when the
// target is reached or lost, it makes calls in between do nothing. A coin on the thief's own floor
// is walked to; for one elsewhere it rides first.
void NPCgo_2D::CanGoMoneyXiaoTou() {
  if (CANsHOWXiaoTou) return;
  NpcGetOutToShow* mgr = hall::manager();
  if (!mgr)
    return engine::log::missing(gameObject(), "the passenger flow (NpcGetOutToShow)", "the thief does not steal");
  xiaoTouGo = true;
  CANsHOWXiaoTou = true;
  Money = OutMoney::pickAny(mgr->tmpAllMoney, world().random());
  if (!Money) {
    // The floor is held to 1 to 4 and becomes index 0 to 3. A list too short for it gives a null
    // target, so the thief waits where it is.
    int f = std::clamp(ToDianTi, 1, 4);
    CanPlayer(mgr->DaijiDian.size() >= static_cast<size_t>(f) ? mgr->DaijiDian[f - 1].get() : nullptr, ArrivalCode::ThiefWaiting);
    return;
  }
  if (Money->OutLouID == ToDianTi) CanPlayer(&Money->gameObject(), ArrivalCode::ThiefAtCoin);
  else rideTo(Money->OutLouID);
}

void NPCgo_2D::CANgodIS() {
  if (OutMoney* coin = Money.get(); coin && !coin->collected()) {
    if (NpcGetOutToShow* mgr = hall::manager()) ++mgr->coinsStolen;
    coin->stolen();  // one coin of a pile; the last one takes the pile away
  }
  // Both are cleared before the call, so the thief looks for another coin straight away and goes
  // on until none is left or it is caught.
  Money = nullptr;
  CANsHOWXiaoTou = false;
  CanGoMoneyXiaoTou();
}

void NPCgo_2D::XiaoTouGetOut() {
  hall::hud::analytics("gt_thief", "lev", "");
  GetOut = kCaught;
  xiaoTouGo = false;
  // Left set on purpose: it keeps CanGoMoneyXiaoTou from sending a caught thief after more coins.
  CANsHOWXiaoTou = true;
  if (inElevator()) {
    // Riding: it steps out at its stop and then heads for the gate on floor 2 (OutOfCar).
  } else if (XiaoTouDangQiLouCeng == 2) {
    if (DaiTiMain* h = floorHall(2)) {
      // The thief may be in this floor's lift queue; it is taken off the list because it now walks
      // to the gate instead of riding.
      auto& list = h->tmpAllNPC;
      list.erase(std::remove(list.begin(), list.end(), engine::Ref<NPCgo_2D>(this)), list.end());
    }
    CanPlayer(gateEntry(), ArrivalCode::GateEntry);
  } else if (DaiTiMain* h = floorHall(XiaoTouDangQiLouCeng)) {
    ToDianTi = XiaoTouDangQiLouCeng;
    // A thief already in this floor's lift queue keeps its place and only has its destination
    // changed to 2. One that was not listed joins the queue and walks to its spot.
    bool listed = std::find(h->tmpAllNPC.begin(), h->tmpAllNPC.end(), engine::Ref<NPCgo_2D>(this)) != h->tmpAllNPC.end();
    KanPlayDian* spot = h->GetOutDian(*this);
    ToDianTi = 2;
    if (!listed && spot) {
      spot->CanAddToPaiDuiList(*this);
      CanPlayer(&spot->gameObject(), ArrivalCode::ElevatorWait);
    }
  }
  engine::log::info("XiaoTouOut");
  if (NpcGetOutToShow* mgr = hall::manager()) mgr->releaseThiefLater();
}
