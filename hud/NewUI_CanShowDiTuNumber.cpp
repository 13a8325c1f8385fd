/*
 * Acts as the hub between the level panel and the cities: it passes refreshes, closing and screen
 * visibility on to every city in the list, and owns the one ticket marker they share. Cities are
 * held as weak references, so each loop skips those that are gone. The current level is read from
 * the save at each use and not stored, so a refresh after a level change needs no extra call.
 */
#include "hud/NewUI_CanShowDiTuNumber.h"

#include <string>

#include <fmt/core.h>

#include "core/HuoAllData.h"
#include "core/config/config_set.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "hall/HallContext.h"
#include "hud/NewUI_CanShowSunToCity.h"
#include "hud/NewUI_SunToDiTuCity.h"

ENGINE_COMPONENT(NewUI_CanShowDiTuNumber);

void NewUI_CanShowDiTuNumber::readFields(const engine::TemplateFields& f) {
  Home = f.object("Home");
  f.read("BRed", BRed);
  f.read("BYellow", BYellow);
  f.read("BHui", BHui);
  f.read("SRed", SRed);
  f.read("SYellow", SYellow);
  f.read("SHui", SHui);
  f.read("WeiJieSuo", WeiJieSuo);
  // Emptied first, so that reading the fields again does not list a city twice.
  tmpAllMe.clear();
  for (NewUI_SunToDiTuCity* city : f.components<NewUI_SunToDiTuCity>("tmpAllMe")) tmpAllMe.emplace_back(city);
  cANcLOSEaLL = f.component<engine::Button>("cANcLOSEaLL");
  ToShowChePiao = f.object("ToShowChePiao");
  tmpQShowChePiao = f.component<engine::Text>("tmpQShowChePiao");
}

// Only a city without a map is adopted; one that names another map keeps it.
void NewUI_CanShowDiTuNumber::awake() {
  // A city placed on the map without naming its map draws with this one's sprites.
  for (const auto& ref : tmpAllMe)
    if (NewUI_SunToDiTuCity* city = ref.get(); city && !city->MyFather) city->MyFather = this;
}

void NewUI_CanShowDiTuNumber::start() {
  engine::Ref<NewUI_CanShowDiTuNumber> self(this);
  if (engine::Button* b = cANcLOSEaLL.get())
    b->onClick().add([self] {
      if (NewUI_CanShowDiTuNumber* me = self.get()) me->canShowAgain();
    });
}

void NewUI_CanShowDiTuNumber::NewStartMe() {
  const int level = HuoAllData::ShowLeves();  // -1 after the last level, never above 21
  // With every level played there is no current node, so the marker is hidden before the cities
  // redraw.
  if (engine::GameObject* marker = ToShowChePiao.get()) marker->setActive(level != -1);
  for (const auto& ref : tmpAllMe)
    if (NewUI_SunToDiTuCity* city = ref.get()) city->ShowMe();
}

void NewUI_CanShowDiTuNumber::setOnScreen(bool on) {
  // True only on the change from off to on; repeating the same value does not notify the cities
  // again.
  const bool back = on && !onScreen_;
  // Stored before the cities are told, so a city that asks onScreen() during the call already gets
  // the new answer.
  onScreen_ = on;
  if (back)
    for (const auto& ref : tmpAllMe)
      if (NewUI_SunToDiTuCity* city = ref.get()) city->mapCameOnScreen();
}

void NewUI_CanShowDiTuNumber::canShowAgain() {
  for (const auto& ref : tmpAllMe) {
    NewUI_SunToDiTuCity* city = ref.get();
    if (!city) continue;
    // The flag and the card are reset together; a city without a card still has its flag cleared.
    city->CanShow = false;
    if (NewUI_CanShowSunToCity* card = city->tmpMETe.get()) card->gameObject().setActive(false);
  }
}

void NewUI_CanShowDiTuNumber::placeMarker(const engine::GameObject& node) {
  engine::GameObject* marker = ToShowChePiao.get();
  if (!marker)
    return engine::log::missing(gameObject(), "the ticket marker (field ToShowChePiao)", "the map shows no marker");
  marker->transform().setPosition(node.transform().position() + engine::Vec3{0, kMarkerRise, 0});
  const int level = HuoAllData::ShowLeves();
  const auto& rows = hall::config().tmpShowGKJinDu.dataArray;
  std::string need;
  // Levels count from 1 and rows from 0: level 3 reads rows[2]. Testing level >= 1 first keeps -1
  // from turning into a huge unsigned index.
  if (level >= 1 && static_cast<size_t>(level) <= rows.size()) {
    need = std::to_string(rows[static_cast<size_t>(level - 1)].Ticket);
    reportedNoProgressRow_ = false;
  } else if (!reportedNoProgressRow_) {
    // Logged once, then silent until a level with a row is found again, so repeated refreshes do
    // not flood the log. The count is left empty meanwhile.
    reportedNoProgressRow_ = true;
    engine::log::error(fmt::format("Release/GKJinDu: no row for level {} (the table has {}); the ticket marker shows no count",
                                   level, rows.size()));
  }
  if (engine::Text* t = tmpQShowChePiao.get()) t->setText(need);
}
