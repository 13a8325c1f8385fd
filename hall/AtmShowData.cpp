/*
 * Turns the stored ATM balance into a short text and spreads it over the digit objects, one
 * character each from the left, hiding those left over.
 */
#include "hall/ATMData.h"

#include <algorithm>

#include "core/HuoAllData.h"
#include "engine/render/look.h"
#include "engine/component_registry.h"
#include "hall/ShopRoom.h"

ENGINE_COMPONENT(AtmShowData);

void AtmShowData::start() {
  if (five) five->setActive(false);
  ShowNumber();
}

void AtmShowData::ShowNumber() {
  std::string text = std::to_string(std::max(0, HuoAllData::ShowATMGold()));
  tmpMeGold = text;
  tmpOne.assign(text.begin(), text.end());
  std::string shown;
  bool suffix = false;
  if (text.size() < 5) {
    shown = text;
  } else if (text.size() <= 8) {
    // Cuts the last four digits without rounding: 123456 shows 12 and 19999 shows 1, each with the
    // suffix.
    shown = text.substr(0, text.size() - 4);
    suffix = true;
  } else {
    shown = std::string(One.size(), '9');
    suffix = true;
  }
  if (shown.size() > One.size()) shown = std::string(One.size(), '9');
  if (five) five->setActive(suffix);
  for (size_t i = 0; i < One.size(); ++i) {
    engine::GameObject* slot = One[i].get();
    if (!slot) continue;
    atmDiandian* mark = slot->getComponent<atmDiandian>();
    const bool on = i < shown.size();
    if (on) {
      DigitSprite* s = slot->getComponent<DigitSprite>();
      if (!s) s = &slot->addComponent<DigitSprite>();
      // The balance was raised to at least 0, so the text has no minus sign and this stays within
      // 0 to 9.
      const size_t d = static_cast<size_t>(shown[i] - '0');
      s->sprite = d < Number.size() ? Number[d] : std::string();
      if (auto* look = slot->getComponent<engine::Look>()) look->setLabel(std::string(1, shown[i]));
    }
    // Also switches off digits left from a longer number.
    slot->setActive(on);
    if (mark) mark->CanSHow = on;
  }
}
