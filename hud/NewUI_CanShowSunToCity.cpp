/*
 * Fills one city's card from its data row and the saved level, then shows it. ShowME reduces the
 * level to a number of unlocked specialties, 0 to 3, and everything on the card follows from that
 * number. The locked sprite comes from the map, reached through the city, so MyFather has to be
 * set before ShowME for locked pictures to have one. Closing goes back through the city to the
 * map, which closes all cards together.
 */
#include "hud/NewUI_CanShowSunToCity.h"

#include <string>

#include "core/HuoAllData.h"
#include "core/config/config_set.h"
#include "core/config/lookups.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hall/HallContext.h"
#include "hud/NewUI_CanShowDiTuNumber.h"
#include "hud/NewUI_SunToDiTuCity.h"

ENGINE_COMPONENT(NewUI_CanShowSunToCity);

namespace {
void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->setText(s);
}
}  // namespace

void NewUI_CanShowSunToCity::readFields(const engine::TemplateFields& f) {
  One = f.component<engine::Image>("One");
  Two = f.component<engine::Image>("Two");
  Three = f.component<engine::Image>("Three");
  Name1 = f.component<engine::Text>("Name1");
  Name2 = f.component<engine::Text>("Name2");
  Name3 = f.component<engine::Text>("Name3");
  Money = f.component<engine::Text>("Money");
  Wood = f.component<engine::Text>("Wood");
  CloseMe = f.component<engine::Button>("CloseMe");
}

void NewUI_CanShowSunToCity::awake() {
  // The card is hidden until first shown, so this runs at its first showing.
  engine::Ref<NewUI_CanShowSunToCity> self(this);
  if (engine::Button* b = CloseMe.get())
    b->onClick().add([self] {
      NewUI_CanShowSunToCity* me = self.get();
      NewUI_SunToDiTuCity* city = me ? me->MyFather.get() : nullptr;
      // Without a city there is no map to ask, so the card just hides itself.
      if (!city) {
        if (me) me->gameObject().setActive(false);
        return;
      }
      if (NewUI_CanShowDiTuNumber* map = city->MyFather.get()) map->canShowAgain();
      else me->gameObject().setActive(false);
      // Repeated here for the case where the map is missing or does not list this city; otherwise
      // canShowAgain has already cleared it.
      city->CanShow = false;
    });
}

void NewUI_CanShowSunToCity::ShowME() {
  const int level = HuoAllData::ShowLeves();
  int unlocked = 0;  // how many of the three specialties are shown
  // Fewer than three ids leaves the count at 0, which also keeps the loop below from indexing
  // SpecialtyID.
  if (hasData && tmpMEData.SpecialtyID.size() >= 3) {
    // At the city's first level (or before it) nothing of the city is won yet.
    const int s1 = tmpMEData.SpecialtyID[1], s2 = tmpMEData.SpecialtyID[2];
    // The specialty ids double as level numbers. For a city with ids 4, 5 and 6, saved level 4
    // unlocks none, 5 unlocks one, 6 unlocks two, and 7 or -1 unlocks all three. The -1 needs its
    // own test because it is smaller than every level.
    if (level == s2) unlocked = 2;
    else if (level == s1) unlocked = 1;
    else if (level == -1 || level > s2) unlocked = 3;
  }
  const NewUI_SunToDiTuCity* city = MyFather.get();
  const NewUI_CanShowDiTuNumber* map = city ? city->MyFather.get() : nullptr;
  // Empty when the card has no city or the city has no map.
  const std::string locked = map ? map->WeiJieSuo : std::string();
  const auto& goods = hall::config().tmpShowTeChanWuPian;
  const engine::Ref<engine::Image>* pictures[3] = {&One, &Two, &Three};
  const engine::Ref<engine::Text>* names[3] = {&Name1, &Name2, &Name3};
  for (int k = 0; k < 3; ++k) {
    std::string sprite = locked, name = kLocked;
    if (k < unlocked) {
      // A specialty that is unlocked but has no goods row gets an empty sprite name and an empty
      // label, not the locked look.
      const ItemToTCWP* good = config::goodsById(goods, tmpMEData.SpecialtyID[static_cast<size_t>(k)]);
      sprite = good ? good->tmpMeImage : std::string();
      name = good ? good->Name : std::string();
    }
    if (engine::Image* picture = pictures[k]->get()) picture->setSprite(sprite);
    setText(*names[k], name);
  }
  // The yield is shown only for a fully cleared city; two unlocked specialties still read "0".
  setText(Money, unlocked == 3 ? std::to_string(tmpMEData.GoldNumber) : "0");
  setText(Wood, unlocked == 3 ? std::to_string(tmpMEData.WoodNumber) : "0");
  // Last, so the card appears with its contents already filled in.
  gameObject().setActive(true);
}
