#pragma once
// Pieces the upgrade pages share (the shop fit-out and staff pages, the single-page facility
// panels): the level band with its bar, hint and tier picture; the costs with their shortage
// colours and the one shortage label; the two level-up effects with the rising art; and the guard
// that keeps one rewarded-ad request per page at a time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

#include "engine/math.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "framework/delay.h"
#include "panels/PanelRules.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace panels {

// The band: "LeveImageShows" (filled image), "LeveBig", "ShowExcel" (texts).
struct BandWidgets {
  engine::Ref<engine::Image> LeveImageShows;
  engine::Ref<engine::Text> LeveBig, ShowExcel;

  void read(const engine::TemplateFields& f, const engine::Component& self, const std::string& at);
  void show(const BandView& v) const;
};

// A tier picture: "UIHand" (image) and the sprite names of the three tiers ("One", "Two",
// "Three"); any further pair (the medal, the second shop picture) uses the same tiers.
struct TierPicture {
  engine::Ref<engine::Image> image;
  std::vector<std::string> sprites;  // three names

  // The sprite names come from the fields named, else the defaults given.
  void read(const engine::TemplateFields& f, const engine::Component& self, const char* imageField,
            std::string_view path, std::vector<const char*> spriteFields, std::vector<std::string> defaults);
  // Tier 0 to 2; any other value leaves the picture as it is.
  void show(int tier) const;
};

// The costs, the ticket minimum and the shortage marks: "ShowGord", "ShowWood" (optional),
// "chepiao", "WuPinBuZu" (texts), "ChePiaoSHOW" (the ticket icon), "tmpWood" and "tmpWoodNo"
// (colours; a figure that is not short keeps the template's colour unless "tmpWood" names one).
struct CostWidgets {
  engine::Ref<engine::Text> ShowGord, ShowWood, chepiao, WuPinBuZu;
  engine::ObjectRef ChePiaoSHOW;
  mutable std::optional<engine::Color> tmpWood;
  engine::Color tmpWoodNo{1, 0.2f, 0.2f, 1};

  void read(const engine::TemplateFields& f, const engine::Component& self, const std::string& at);
  // Writes the costs and marks what is short (a page without a wood figure shows a wood
  // shortage in the label only).
  void show(const Costs& costs, const Shortage& s) const;
  // The buy press with a shortage: tickets shake the icon and the label, gold or wood the label.
  void shake(const Shortage& s) const;
};

// Effect 1 (bought at once) and effect 2 (a milestone or a finished job), each hidden 1.5 s after
// it appeared, and the level-up art rising from y -66 to 66 over 0.7 s: "tmpTeXiao1", "tmpTeXiao2",
// "ToShengJi".
struct LevelUpEffects {
  engine::ObjectRef tmpTeXiao1, tmpTeXiao2, ToShengJi;
  VURovev::Common::DelayHandle tmpCell, tmpCell2;
  engine::TweenRef tmpPlayer;

  void read(const engine::TemplateFields& f, const engine::Component& self, const std::string& at);
  void hideArt() const;
  // true: effect 1; false: effect 2. Either restarts the art.
  void ShwoTeXiao(bool CanShow);
  void GoUpShowShengji();
};

// One rewarded-ad request at a time. A request is outstanding from the press until its reward
// runs, or until the ad bridge has held no pending reward for a second (the ad was closed without
// a reward, or failed).
class AdGuard {
 public:
  // Whether a new request may go out now; marks it outstanding when so.
  bool begin();
  // The reward ran (or was granted at once).
  void done() { outstanding_ = false; }
  // Called once per frame by the page while it is shown.
  void poll(float deltaTime);
  bool outstanding() const { return outstanding_; }

 private:
  bool outstanding_ = false;
  float idle_ = 0;  // seconds the bridge has held no pending reward
};

// A widget of a page: the field's ref when the template gives one, else the object at the page's
// usual path below the component's own object (so one part template serves every member). `need`
// fails naming the field when neither is there; `opt` returns null.
engine::GameObject* optObject(const engine::TemplateFields& f, const engine::Component& self, const char* field,
                              std::string_view path);
template <class T>
T* opt(const engine::TemplateFields& f, const engine::Component& self, const char* field, std::string_view path) {
  if (f.has(field)) return f.component<T>(field);
  engine::GameObject* o = self.gameObject().find(path);
  return o ? o->getComponent<T>() : nullptr;
}
template <class T>
T* need(const engine::TemplateFields& f, const engine::Component& self, const char* field, std::string_view path) {
  T* c = opt<T>(f, self, field, path);
  if (!c) f.fail(field, "missing: no ref, and no object at '" + std::string(path) + "' carrying it");
  return c;
}

}  // namespace panels
