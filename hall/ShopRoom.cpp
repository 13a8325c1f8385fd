/*
 * Runs a shop: its two timed jobs, its looks and its sales. ShopData copies the rows for the
 * current shop and staff levels and hands them to ShopRoom, whose ShowME and ShowMEPeo display
 * them and resume a running job; a finished job raises the level and reloads through StartMe. The
 * shop sells only while CanShowDianPu and CanShowDPeople both hold, which OutBoolCanShow combines
 * into CanGoBuy. ShopSpot queues an arriving customer, and ShopCounter calls the front one, serves
 * it and in finish takes the money and calls the next. CanBuy marks the counter as free.
 */
#include "hall/ShopRoom.h"
#include "hall/Shops.h"

#include <algorithm>

#include "core/HuoAllData.h"
#include "core/config/lookups.h"
#include "engine/render/look.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "framework/delay.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/NPCgo_2D.h"
#include "hall/OfflineTime.h"

namespace {

void show(const engine::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

// A timer: a tween of the object's own scale to its current value.
engine::TweenRef timer(engine::GameObject& o, float seconds, std::function<void()> fn) {
  return engine::tween::scale(o, o.transform().localScale(), seconds).onComplete(std::move(fn));
}

template <class T>
void prune(std::vector<engine::Ref<T>>& v) {
  std::erase_if(v, [](const engine::Ref<T>& r) { return !r; });
}

}  // namespace

// --- ShowNumberToRoom ---

void ShowNumberToRoom::ShowNumber(int n) {
  // Digits fill the slots from the left and unused slots are hidden. With three slots, 42 shows
  // two digits, 1250 does not fit and shows 999, and a negative number shows 0.
  const size_t slots = One.size();
  std::string text = std::to_string(std::max(0, n));
  if (text.size() > slots) text = std::string(slots, '9');
  tmpMeGold = text;
  tmpOne.assign(text.begin(), text.end());
  for (size_t i = 0; i < slots; ++i) {
    engine::GameObject* slot = One[i].get();
    if (!slot) continue;
    if (i < text.size()) {
      size_t d = static_cast<size_t>(text[i] - '0');
      DigitSprite* s = slot->getComponent<DigitSprite>();
      if (!s) s = &slot->addComponent<DigitSprite>();
      s->sprite = d < Number.size() ? Number[d] : std::string();
      if (auto* look = slot->getComponent<engine::Look>()) look->setLabel(std::string(1, text[i]));
      slot->setActive(true);
    } else {
      slot->setActive(false);
    }
  }
}

// --- ShopData ---

void ShopData::start() {
  ShopRoom* room = tmpMeRoom.get();
  if (!room) return engine::log::missing(gameObject(), "its shop (field tmpMeRoom)", "the shop's stock is not shown");
  const ShopTraits& t = room->traits();
  // A countdown that ran while the game was closed is resumed against network time, so it waits
  // for the launch's read; a shop with nothing running shows at once.
  if (t.timer() != 0 || t.staffTimer() != 0) {
    // The reference turns empty if the shop goes away before the read settles, so the callback
    // tests it.
    engine::Ref<ShopData> self(this);
    hall::whenOfflineTimeSettled(*this, [self] {
      if (self) self->StartMe(0);
    });
  } else {
    StartMe(0);
  }
}

// Mode 0 shows both sides, 1 the fit-out only and 2 the staff only; any other value just reloads
// the rows. A level without a row keeps the row held before.
void ShopData::StartMe(int mode) {
  ShopRoom* room = tmpMeRoom.get();
  if (!room) return engine::log::missing(gameObject(), "its shop (field tmpMeRoom)", "the stock stays as it is");
  const ShopTraits& t = room->traits();
  const config::ConfigSet& cfg = hall::config();
  ShopRow shop;
  if (t.shopRow(cfg, t.level(), shop)) tmpDianPuData = shop;
  if (const StaffRow* staff = t.staffRow(cfg, t.staffLevel())) tmpPeoData = *staff;
  if (mode == 0) {
    room->ShowME(tmpDianPuData);
    room->ShowMEPeo(tmpPeoData, tmpDianPuData);
  } else if (mode == 1) {
    room->ShowME(tmpDianPuData);
  } else if (mode == 2) {
    room->ShowMEPeo(tmpPeoData, tmpDianPuData);
  }
  // Comes last, because the show calls above set the two side flags that it combines.
  room->OutBoolCanShow();
}

// --- ShopSpot ---

void ShopSpot::CanBuyMeGo(NPCgo_2D& person) {
  ShopRoom* room = MyFather.get();
  if (!room) return engine::log::missing(gameObject(), "its shop (field MyFather)", "the passenger buys nothing here");
  // CanGoBuy may be out of date, so it is worked out again before the customer is let in.
  room->OutBoolCanShow();
  if (room->CanGoBuy) {
    room->AllCanShows.push_back(&person);
    person.CanSHowTime(&gameObject(), room->traits().waitId, 0);
    // A busy counter ignores this call, and the customer waits in the list until finish calls it.
    if (ShopCounter* c = room->tmpGouMai.get()) c->ComeToME();
  } else {
    person.CanPlayer(room->Chuzhan.get(), room->traits().exitCode);
  }
}

void ShopSpot::CanGONpcBuy(NPCgo_2D& person) {
  // The same sweep drops entries of people who have left the game. The spot is freed even if the
  // person was not in the list.
  if (ShopRoom* room = MyFather.get())
    std::erase_if(room->AllCanShows, [&](const engine::Ref<NPCgo_2D>& p) { return !p || p.get() == &person; });
  CanIn = true;
}

// --- ShopCounter ---

void ShopCounter::ComeToME() {
  if (!CanBuy) return;
  ShopRoom* room = tmpMyFather.get();
  if (!room) return engine::log::missing(gameObject(), "its shop (field tmpMyFather)", "the counter serves no one");
  if (room->NpcToMeOne) hall::changeCharacterState(room->NpcToMeOne.get(), 1);  // 邀请
  // Closed while a customer is looked for and opened again if none waits; otherwise it stays
  // closed until finish or Next.
  CanBuy = false;
  prune(room->AllCanShows);
  if (room->AllCanShows.empty()) {
    CanBuy = true;
    return;
  }
  NPCgo_2D& first = *room->AllCanShows.front().get();
  const ShopTraits& t = room->traits();
  // From level 21 a snack shop sends its customer to tmpGouMai3s first, under its own arrival
  // code. Every other case, including a missing tmpGouMai3s, goes straight to this counter.
  if (t.snack && t.level() >= 21 && room->tmpGouMai3s) first.CanPlayer(room->tmpGouMai3s.get(), ArrivalCode::SnackFirstCounter);
  else first.CanPlayer(&gameObject(), t.counterCode);
  first.TotalTime = -5;
  first.CanBuy = true;
  // The customer leaves the list as soon as it is called, so the next move-up counts only those
  // still waiting.
  room->AllCanShows.erase(room->AllCanShows.begin());
}

// Lists each good in stock once, whatever its amount: stocks of 3, 0 and 1 for goods 1 to 3 give
// the ids 1 and 3. The draw in InGoBuy therefore does not favour a good with many units.
bool ShopCounter::canBuy() {
  tmpNumber.clear();
  for (int id = 1; id <= config::kSpecialtyGoods; ++id)
    if (HuoAllData::ShowTeChanNumber(id) > 0) tmpNumber.push_back(id);
  return !tmpNumber.empty();
}

void ShopCounter::InGoBuy(NPCgo_2D& person) {
  ShopRoom* room = tmpMyFather.get();
  if (!room)
    return engine::log::missing(gameObject(), "its shop (field tmpMyFather)", "the passenger buys nothing here");
  const bool fast = hall::doubleSpeed();
  engine::Ref<NPCgo_2D> who(&person);
  if (room->traits().specialty && !canBuy()) {
    // Nothing in stock: the customer goes on at once without paying.
    finish(who, 0, 0);
    return;
  }
  // Without a data holder the service takes 0 seconds. Double speed halves the time, so 4 seconds
  // become 2.
  float seconds = room->tmpMyData ? room->tmpMyData->tmpPeoData.Speed : 0.0f;
  if (fast) seconds /= 2;
  engine::Ref<ShopCounter> self(this);
  // A copy, because a further canBuy call would rebuild tmpNumber while this service is still
  // running.
  serviceStock_.assign(tmpNumber.begin(), tmpNumber.end());
  service_ = timer(gameObject(), std::max(0.0f, seconds), [self, who] {
    ShopCounter* c = self.get();
    ShopRoom* r = c ? c->tmpMyFather.get() : nullptr;
    if (!r) return;  // the counter left with the hall
    const ShopData* data = r->tmpMyData.get();
    const int tip = data ? data->tmpPeoData.ATipGold : 0;
    if (!r->traits().specialty) {
      // An ordinary shop charges the tip plus the row's price: a tip of 5 and a price of 20 make
      // 25. Goods id 0 tells finish that no stock is to be taken.
      c->finish(who, tip + (data ? data->tmpDianPuData.Price : 0), 0);
      return;
    }
    // The list built when the service began: only a sale takes stock away, so the good drawn
    // still has a unit.
    const std::vector<int>& stock = c->serviceStock_;
    if (stock.empty()) return c->finish(who, 0, 0);
    int id = stock[c->world().random().range(0, static_cast<int>(stock.size()))];
    const ItemToTCWP* good = config::goodsById(hall::config().tmpShowTeChanWuPian, id);
    c->finish(who, tip + hall::specialtyPrice(good ? good->Price : 0), id);
  });
}

void ShopCounter::finish(engine::Ref<NPCgo_2D> who, int pay, int goodsId) {
  ShopRoom* room = tmpMyFather.get();
  if (!room) return engine::log::missing(gameObject(), "its shop (field tmpMyFather)", "the sale is not paid");
  // The customer may have left the game during the service: nobody pays and no stock is sold,
  // but the counter still moves on.
  if (NPCgo_2D* person = who.get()) {
    // The specialty counter takes payment only for a good it sold.
    if (!room->traits().specialty || goodsId != 0) {
      person->CanShowMoney(pay);
      ++room->sales;
      room->takings += pay;
    }
    if (goodsId != 0) {
      HuoAllData::RoutineChanges routine;
      HuoAllData::ChangeTeChanNumber(goodsId, -1);
    }
    person->CanPlayer(room->Chuzhan.get(), room->traits().exitCode);
  }
  ALLNpcCanShowGOAgAIN();
  // Has to be set before ComeToME, which returns at once while the counter is marked busy.
  CanBuy = true;
  ComeToME();
}

void ShopCounter::ALLNpcCanShowGOAgAIN() {
  ShopRoom* room = tmpMyFather.get();
  if (!room)
    return engine::log::missing(gameObject(), "its shop (field tmpMyFather)", "the waiting passengers are not sent on");
  // After the prune no entry is empty, so the loop below can use the entries without a test.
  prune(room->AllCanShows);
  const size_t n = room->AllCanShows.size();
  for (size_t i = 0; i < room->AllDian.size(); ++i) {
    ShopSpot* spot = room->AllDian[i] ? room->AllDian[i]->getComponent<ShopSpot>() : nullptr;
    if (!spot) continue;
    if (i < n) {
      room->AllCanShows[i]->CanPlayer(&spot->gameObject(), ArrivalCode::QueueMoveUp);
      spot->CanIn = false;
    } else {
      spot->CanIn = true;
    }
  }
}

void ShopCounter::Next() {
  CanBuy = true;
  ComeToME();
}

// --- ShopRoom: service ---

void ShopRoom::awake() {
  AllCanShows.clear();
  show(tmpShowNoPeoPle, false);
  if (traits_.counterMoves == ShopTraits::CounterMoves::Coffee) show(TeXiao, false);
  else show(ShowIng, false);
  timeToKFC = 0;
  timeToKfcPeo = 0;
}

void ShopRoom::start() {
  CanGoBuy = false;
  for (auto& o : AllDian)
    if (ShopSpot* s = o ? o->getComponent<ShopSpot>() : nullptr) s->MyFather = this;
  if (ShopSpot* s = ALLDian ? ALLDian->getComponent<ShopSpot>() : nullptr) s->MyFather = this;
  // The overflow spot joins the list as its last entry, so the loops over AllDian treat it like
  // any other spot.
  if (ALLDian) AllDian.push_back(ALLDian);
}

// Only ever closes a side, when its row is at level 0 or the data holder is missing. Opening one
// is left to ShowME, ShowMEPeo and the end of a countdown.
void ShopRoom::OutBoolCanShow() {
  const ShopData* data = tmpMyData.get();
  if (!data || data->tmpDianPuData.Level == 0) CanShowDianPu = false;
  if (!data || data->tmpPeoData.Level == 0) CanShowDPeople = false;
  CanGoBuy = CanShowDianPu && CanShowDPeople;
}

engine::GameObject* ShopRoom::CanOutDIan(NPCgo_2D&) {
  ShopSpot* chosen = nullptr;
  // The loop does not stop at the first match, so the last free spot wins: with spots 0, 1 and 4
  // free, spot 4 is taken.
  for (auto& o : AllDian)
    if (ShopSpot* s = o ? o->getComponent<ShopSpot>() : nullptr; s && s->CanIn) chosen = s;
  if (chosen) {
    chosen->CanIn = false;
    return &chosen->gameObject();
  }
  return ALLDian.get();
}

void ShopRoom::CanBuyMeGo(engine::GameObject& spot, NPCgo_2D& person) {
  if (ShopSpot* s = spot.getComponent<ShopSpot>()) s->CanBuyMeGo(person);
  else person.CanPlayer(Chuzhan.get(), traits_.exitCode);
}

void ShopRoom::InGoBuy(engine::GameObject&, NPCgo_2D& person) {
  if (ShopCounter* c = tmpGouMai.get()) c->InGoBuy(person);
  else person.CanPlayer(Chuzhan.get(), traits_.exitCode);
}

void ShopRoom::CanGONpcBuy(engine::GameObject& spot, NPCgo_2D& person) {
  if (ShopSpot* s = spot.getComponent<ShopSpot>()) s->CanGONpcBuy(person);
}

engine::GameObject* ShopRoom::secondCounterSpot() { return tmpGouMai ? &tmpGouMai->gameObject() : nullptr; }

// Sends everyone still waiting to the exit. A customer already called to the counter is no longer
// in the list and is not affected.
void ShopRoom::AllPeoPleOut() {
  prune(AllCanShows);
  if (AllCanShows.empty()) return;
  for (auto& p : AllCanShows) {
    p->CanBuy = true;
    p->TotalTime = -5;
    p->CanPlayer(Chuzhan.get(), traits_.exitCode);
  }
  AllCanShows.clear();
  OutBoolCanShow();
}

// --- ShopRoom: display and upgrades ---

void ShopRoom::log(int blanks) {
  engine::log::info(std::string(static_cast<size_t>(blanks), ' ') + "ShowIng.SetActive(false);");
}

// The hire sign stands where the fit-out sign does: it waits while a fit-out runs.
void ShopRoom::showNoStaffMarker() {
  show(tmpShowNoPeoPle, traits_.staffLevel() == 0 && traits_.level() > 0 && traits_.timer() == 0);
}

void ShopRoom::showFitOutSigns() {
  show(ShowIng, true);
  show(ShowIng2, false);
  showNoStaffMarker();
}

// Handles three cases: a row without a timed fit-out, a timed row whose job runs, and a timed row
// with no job. Only a running job with time left closes the fit-out side.
void ShopRoom::ShowME(const ShopRow& r) {
  showNoStaffMarker();
  if (traits_.level() == 0 && tmpMeNumberShow) tmpMeNumberShow->ShowNumber(r.Gold);
  const int key = traits_.timer();
  if (r.figure != 1) {
    if (traits_.logLines == 3) log(2);
    ShwoTe();
    show(ShowIng, false);
    CanShowDianPu = true;
    ShowRoom(r.tmpAllNumber);
  } else if (key != 0) {
    show(ShowIng, true);
    ShowRoom(r.tmpAllNumber);
    // While a step is pending, timeToKFC is already being counted down. Setting it again would
    // subtract the offline seconds a second time.
    if (!roomStepping_) {
      timeToKFC = key;
      // Offline seconds are never negative, so a clock set back never lengthens the wait.
      const int64_t remaining = int64_t{key} - hall::offlineSeconds();
      if (remaining <= 0) {
        show(ShowIng, false);
        if (traits_.logLines >= 1) log(1);
        timeToKFC = 0;
        // Cleared before the reload, because StartMe comes back into ShowME, where a timer still
        // set could count as another running job.
        traits_.setTimer(0);
        traits_.raise();
        // When StartMe made this call, r refers to its tmpDianPuData, which this reload
        // overwrites. The code below must not go on with it, hence the return.
        if (tmpMyData) tmpMyData->StartMe(0);
        CanShowDianPu = true;
        return;  // the reload has shown the room and its clerk
      }
      timeToKFC = static_cast<int>(remaining);
      CanShowDianPu = false;
      TimeToGoRoom();
    }
  } else {
    show(ShowIng, false);
    if (traits_.logLines == 3) log(4);
    CanShowDianPu = true;
    ShowRoom(r.tmpAllNumber);
  }
  // The clerk is built again with the shop, because its place depends on the shop's tier.
  LoadNpc(tmpMyData ? tmpMyData->tmpPeoData.tmpAllNumber : 0, r.tmpAllNumber);
}

void ShopRoom::ShowMEPeo(const StaffRow& s, const ShopRow& r) {
  showNoStaffMarker();
  const int key = traits_.staffTimer();
  if (s.figure == 1 && key != 0) {
    // A pending step already holds the current count; starting over would subtract the offline
    // time twice.
    if (staffStepping_) return;
    timeToKfcPeo = key;
    const int64_t remaining = int64_t{key} - hall::offlineSeconds();
    if (remaining > 0) {
      timeToKfcPeo = static_cast<int>(remaining);
      CanShowDPeople = false;
      TimeToGoPeo();
      return;
    }
    timeToKfcPeo = 0;
    // The same order as for the fit-out: the timer is cleared, the level raised, and only then are
    // the rows reloaded.
    traits_.setStaffTimer(0);
    traits_.raiseStaff();
    if (tmpMyData) tmpMyData->StartMe(0);
    CanShowDPeople = true;
    return;
  }
  CanShowDPeople = true;
  LoadNpc(s.tmpAllNumber, r.tmpAllNumber);
}

void ShopRoom::ShowRoom(int t) {
  if (t < 0 || t > 3) return;
  // This sign is for an unbuilt shop with no job running; during a job ShowME shows ShowIng
  // instead.
  show(ShowIng2, t == 0 && traits_.timer() == 0);
  show(level0, t == 0);
  show(Level1, t == 1);
  show(Level2, t == 2);
  show(Level3, t == 3);
  // The counter is placed for tiers 1 to 3 only. At tier 0 it stays where it is.
  if (t == 0 || !tmpGouMai) return;
  engine::Transform& counter = tmpGouMai->transform();
  switch (traits_.counterMoves) {
    case ShopTraits::CounterMoves::None: break;
    case ShopTraits::CounterMoves::Coffee: counter.setLocalPosition(t == 3 ? tmpTwo : tmpOne); break;
    case ShopTraits::CounterMoves::PerTier:
      counter.setLocalPosition(t == 1 ? OneGouMai : t == 2 ? OneGouMai2 : OneGouMai3);
      break;
  }
}

void ShopRoom::ShwoTe() {
  const int level = traits_.level();
  // The effect is kept for levels 1, 11 and 21; reaching any other level shows nothing.
  if (level != 1 && level != 11 && level != 21) return;
  show(TeXiao, true);
  engine::ObjectRef effect = TeXiao;
  VURovev::Common::Delay::Init();
  VURovev::Common::Delay::Timer(0.75f).OnComplete([effect] { show(effect, false); });
}

void ShopRoom::LoadNpc(int k, int t) {
  // 0 means there is no clerk to show and keeps the present one. Other values are one-based, so 2
  // takes the second template, and a value past the list removes the clerk without a successor.
  if (k == 0) return;
  if (NpcToMeOne) world().destroy(NpcToMeOne.get());
  NpcToMeOne = nullptr;
  const auto& clerks = traits_.clerks(hall::people());
  if (k < 1 || static_cast<size_t>(k) > clerks.size()) return;
  engine::GameObject* model = hall::instantiate(clerks[static_cast<size_t>(k - 1)], &gameObject());
  if (!model) return;  // logged by the loader
  NpcToMeOne = model;
  if (t >= 1 && t <= 3) model->transform().setLocalPosition(t == 1 ? NpcPosOne : t == 2 ? NpcPosOne2 : NpcPosOne3);
}

// Each call either ends the job or arms one step of a second; the step lowers the count, stores it
// and calls back here. From 2 the stored values are 1 and 0, and the call at 0 raises the level,
// so the job lasts two seconds.
void ShopRoom::TimeToGoRoom() {
  CanShowDianPu = false;
  if (timeToKFC <= 0) {
    timeToKFC = 0;
    traits_.setTimer(0);
    traits_.raise();
    if (tmpMyData) tmpMyData->StartMe(0);
    CanShowDianPu = true;
    OutBoolCanShow();
    return;
  }
  // Only one step may be pending. A second chain of steps would make the countdown run at double
  // speed.
  if (roomStepping_) return;
  roomStepping_ = true;
  engine::Ref<ShopRoom> self(this);
  timer(gameObject(), 1.0f, [self] {
    ShopRoom* r = self.get();
    if (!r) return;  // the shop left with the hall
    // Cleared before the early return, or a later job could not start its own steps.
    r->roomStepping_ = false;
    if (r->timeToKFC <= 0) return;  // a skip finished it
    --r->timeToKFC;
    r->traits_.setTimer(r->timeToKFC);
    r->TimeToGoRoom();
  });
}

// The staff counterpart of TimeToGoRoom, with its own count, stored timer and stepping flag, so
// both jobs can run side by side without disturbing each other.
void ShopRoom::TimeToGoPeo() {
  CanShowDPeople = false;
  if (timeToKfcPeo <= 0) {
    timeToKfcPeo = 0;
    traits_.setStaffTimer(0);
    traits_.raiseStaff();
    if (tmpMyData) tmpMyData->StartMe(0);
    CanShowDPeople = true;
    OutBoolCanShow();
    return;
  }
  if (staffStepping_) return;
  staffStepping_ = true;
  engine::Ref<ShopRoom> self(this);
  timer(gameObject(), 1.0f, [self] {
    ShopRoom* r = self.get();
    if (!r) return;  // the shop left with the hall
    r->staffStepping_ = false;
    // The count reached 0 while this step was pending, so there is nothing left to lower and the
    // level must not be raised again.
    if (r->timeToKfcPeo <= 0) return;
    --r->timeToKfcPeo;
    r->traits_.setStaffTimer(r->timeToKfcPeo);
    r->TimeToGoPeo();
  });
}
