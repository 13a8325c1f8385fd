#include "hall/HallLinks.h"

#include "core/HuoAllData.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"

namespace hall::hud {

namespace {

HallLinks& links() { return engine::world().service<HallLinks>(); }

// The flight's second, on the hall root so that it ends with the hall.
void later(std::function<void()> fn) {
  if (AllRoomMain* root = AllRoomMain::ins) engine::tween::delayedCall(&root->gameObject(), 1.0f, std::move(fn));
  else fn();
}

}  // namespace

void routeTap(AllDFianji tag, engine::GameObject* tapped) {
  if (auto& f = links().routeTap) f(tag, tapped);
}

void tutorialSixTapped() {
  if (auto& f = links().tutorialSixTapped) f();
}

void flyGold(engine::Vec3 from, int amount, bool quiet) {
  if (auto& f = links().flyGold) return f(from, amount, quiet);
  if (amount != 0) later([amount, quiet] { HuoAllData::ChangeGard(amount, quiet); });
}

void flyTickets(engine::Vec3 from, int amount, bool quiet) {
  if (auto& f = links().flyTickets) return f(from, amount, quiet);
  if (amount != 0) later([amount, quiet] { HuoAllData::ChangeChePiao(amount, quiet); });
}

void trainStaying() {
  if (auto& f = links().trainStaying) f();
}

void trainBanner(const ItemGKYangCHneg& city) {
  if (auto& f = links().trainBanner) f(city);
}

}  // namespace hall::hud
