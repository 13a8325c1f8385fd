#include "hall/ATMData.h"

#include <algorithm>
#include <cstdint>

#include "core/HuoAllData.h"
#include "core/config/lookups.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/OfflineTime.h"
#include "hall/ShopRoom.h"

ENGINE_COMPONENT(ATMData);
ENGINE_COMPONENT(atmDiandian);

namespace {
void show(const engine::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void ATMData::start() { StartMe(); }

void ATMData::StartMe() {
  const auto& rows = hall::config().tmpATMData.dataArray;
  const int level = HuoAllData::ShowATMLevel();
  if (const ItemToATM* r = config::facilityRow(rows, level)) {
    tmpATMData = *r;
    hasRow = true;
  }
  if (level == 0 && hasRow) HuoAllData::ChangeATMLevel();
  if (hasRow) SteatMe(tmpATMData.figure);
  if (tmpQ == 0) AddNumberCanGo();
}

void ATMData::SteatMe(int figure) {
  if (figure < 1 || figure > 3) return;
  show(One, figure == 1);
  show(Two, figure == 2);
  show(Three, figure == 3);
}

void ATMData::AddNumberCanGo() {
  if (!hasRow) return;
  if (tmpQ == 0) {
    if (catchingUp_) return;  // an upgrade while the launch's time read is pending
    catchingUp_ = true;
    engine::Ref<ATMData> self(this);
    // What it collected while the game was closed, measured against network time.
    hall::whenOfflineTimeSettled(*this, [self] {
      ATMData* a = self.get();
      if (!a) return;  // the ATM left with the hall
      const ItemToATM& row = a->tmpATMData;
      const int balance = HuoAllData::ShowATMGold();
      if (balance < row.Ceiling && row.Time > 0) {
        const int64_t steps = hall::offlineSeconds() / row.Time;
        const int64_t filled = std::min<int64_t>(int64_t{balance} + steps * row.Single, row.Ceiling);
        if (filled > balance) HuoAllData::ChangeATMGold(static_cast<int>(filled), true);
      }
      a->tmpQ = 1;
      a->nextStep();
    });
    return;
  }
  nextStep();
}

void ATMData::nextStep() {
  step_.kill();
  if (!hasRow) return;
  engine::Ref<ATMData> self(this);
  // A zero step length would fire every frame; the validator refuses it, and one second stands in.
  const float seconds = tmpATMData.Time > 0 ? static_cast<float>(tmpATMData.Time) : 1.0f;
  step_ = engine::tween::scale(gameObject(), transform().localScale(), seconds).onComplete([self] {
    ATMData* a = self.get();
    if (!a) return;  // the ATM left with the hall
    const ItemToATM& row = a->tmpATMData;
    const int balance = HuoAllData::ShowATMGold();
    HuoAllData::RoutineChanges routine;
    if (int64_t{balance} + row.Single >= row.Ceiling) {
      if (balance < row.Ceiling) HuoAllData::ChangeATMGold(row.Ceiling, true);
    } else {
      HuoAllData::ChangeATMGold(row.Single, false);
    }
    ++a->tmpQ;
    a->nextStep();
  });
}
