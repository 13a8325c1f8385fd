/*
 * Pays out the gold held in the ATM and shows the payment as a stream of coins. Both buttons end
 * in `collect`, the plain one directly with a factor of 1 and the double one with 2 once the ad
 * callback arrives. `collect` settles the money first, then builds a flight of coin copies, hands
 * it to the timer chain in `OutMoney` and closes the panel. The chain holds the flight by shared
 * pointer and does not touch the panel, so the coins go on after the panel has closed.
 */
#include "panels/CashOut.h"

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "hall/ATMData.h"
#include "hall/AllRoomMain.h"
#include "hall/HallHud.h"
#include "hall/OutMoney.h"
#include "hall/Purchases.h"
#include "panels/PanelServices.h"

using VURovev::Common::BtnAudioType;

ENGINE_COMPONENT(Newui_ATM2);

namespace {
constexpr int kCoins = 10;
constexpr float kCoinStep = 0.15f;
// The cash slot above the ATM's base, where the coins come out.
constexpr float kSlotHeight = 0.9f;

engine::GameObject* atmObject() {
  AllRoomMain* h = AllRoomMain::ins;
  ATMData* a = h ? h->tmpATM.get() : nullptr;
  return a ? &a->gameObject() : nullptr;
}
}  // namespace

void Newui_ATM2::readFields(const engine::TemplateFields& f) {
  FacilityPanel::readFields(f);
  CANdUBLE = panels::need<engine::Button>(f, *this, "CANdUBLE", "Panel/Double");
  tmpaddChange = panels::need<engine::Button>(f, *this, "tmpaddChange", "Panel/Collect");
  tmpShowMoney = panels::need<engine::Text>(f, *this, "tmpShowMoney", "Panel/Money");
}

void Newui_ATM2::awake() {
  FacilityPanel::awake();
  tmpaddChange->onClick().add([this] { AddMange(); });
  CANdUBLE->onClick().add([this] { CanPlaying(); });
}

void Newui_ATM2::update() { ad_.poll(world().clock().deltaTime); }

void Newui_ATM2::ShowME() {
  tmpShowMoney->setText(std::to_string(HuoAllData::ShowATMGold()));
  FacilityPanel::ShowME();
}

void Newui_ATM2::AddMange() {
  panels::buttonSound(BtnAudioType::Normal);
  collect(1);
}

void Newui_ATM2::CanPlaying() {
  panels::buttonSound(BtnAudioType::Normal);
  if (!ad_.begin()) return;
  // The ad may finish after the panel is gone, so the callback holds a reference that it checks
  // rather than a bare `this`.
  engine::Ref<Newui_ATM2> self(this);
  RequestRewardedAd(RewardedAdRequest{}, [self] {
    if (Newui_ATM2* popup = self.get()) {
      popup->ad_.done();
      popup->collect(2);
    }
  });
}

void Newui_ATM2::collect(int times) {
  // The gold is settled before any coin exists. A missing ATM, hall or coin template therefore
  // costs the player only the animation, and the panel still closes.
  const hall::Purchase cashed = hall::cashOutAtm(times);
  auto flight = std::make_shared<Flight>();
  engine::GameObject* atm = atmObject();
  AllRoomMain* hall = AllRoomMain::ins;
  // The conditional yields a temporary string, which the reference keeps alive to the end of the
  // function.
  const std::string& coin = GameMain::Ins ? GameMain::Ins->tmpALLDataTOConfig.Money : std::string();
  if (cashed.credited > 0 && atm && hall && !coin.empty()) {
    const engine::Vec3 at = atm->transform().position();
    engine::Random& random = world().random();
    flight->Number = kCoins;
    for (int i = 0; i < kCoins; ++i) {
      engine::GameObject* copy = engine::instantiate(coin, &hall->gameObject());
      if (!copy) continue;
      // A coin for show only: it cannot be tapped.
      if (auto* pickup = copy->getComponent<::OutMoney>()) world().destroy(pickup);
      if (auto* box = copy->getComponent<engine::BoxCollider>()) world().destroy(box);
      copy->transform().setLocalPosition({random.range(at.x - 0.35f, at.x - 0.25f),
                                          random.range(at.y + kSlotHeight - 0.25f, at.y + kSlotHeight), -0.3f});
      flight->money.push_back(copy);
    }
    // Counts the copies really made, since a failed one is skipped above. `OutMoney` reads
    // `money[Number - 1]`, so a larger count would index past the end.
    flight->Number = static_cast<int>(flight->money.size());
    flights_.push_back(flight);
  }
  OutMoney(flight);
  CloseME();
}

// Each call waits one step, removes the last remaining coin and calls itself again. Ten coins
// leave at 0.15 s, 0.30 s and so on to about 1.5 s; the call that finds `Number` at 0 clears the
// flight.
void Newui_ATM2::OutMoney(const std::shared_ptr<Flight>& flight) {
  if (flight->Number > 0) {
    VURovev::Common::Delay::Timer(kCoinStep).OnComplete([flight] {
      // Looked up again at every step, because the ATM can disappear while coins are waiting; the
      // coin is removed and counted either way.
      if (engine::GameObject* atm = atmObject()) {
        engine::Vec3 p = atm->transform().position();
        hall::hud::flyGold({p.x, p.y + kSlotHeight, p.z}, 0, false);
      }
      if (engine::GameObject* c = flight->money[static_cast<size_t>(flight->Number - 1)].get())
        c->world().destroy(c);
      --flight->Number;
      OutMoney(flight);
    });
    return;
  }
  for (const engine::ObjectRef& left : flight->money)
    if (engine::GameObject* c = left.get()) c->world().destroy(c);
  flight->money.clear();
  flight->Number = 0;
}

// The list holds weak pointers, so a flight whose timer chain has ended and released it adds
// nothing to the sum.
int Newui_ATM2::coinsWaiting() const {
  int n = 0;
  for (const auto& w : flights_)
    if (auto f = w.lock()) n += f->Number;
  return n;
}
