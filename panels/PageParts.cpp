/*
 * Finds a page's widgets and writes already computed values into them. Each read prefers the
 * template's field and falls back to a fixed path below the component, and it has to run before
 * the matching show, which skips widgets that are null. The costs, the effects and the ad guard
 * also keep state between calls: the normal text colour, the running timers and tween, and the
 * outstanding request.
 */
#include "panels/PageParts.h"

#include "core/SDKToZentry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace panels {

// A field the template has decides the result; the path is searched only when the field is absent.
engine::GameObject* optObject(const engine::TemplateFields& f, const engine::Component& self, const char* field,
                              std::string_view path) {
  if (f.has(field)) return f.object(field);
  return self.gameObject().find(path);
}


// `at` is joined directly to "Band/...", so it must be empty or end in a slash.
void BandWidgets::read(const engine::TemplateFields& f, const engine::Component& self, const std::string& at) {
  LeveImageShows = need<engine::Image>(f, self, "LeveImageShows", at + "Band/Bar");
  LeveBig = need<engine::Text>(f, self, "LeveBig", at + "Band/Big");
  ShowExcel = need<engine::Text>(f, self, "ShowExcel", at + "Band/Hint");
}

void BandWidgets::show(const BandView& v) const {
  if (engine::Image* bar = LeveImageShows.get()) bar->setFillAmount(v.fill);
  if (engine::Text* t = LeveBig.get()) t->setText(v.big);
  if (engine::Text* t = ShowExcel.get()) t->setText(v.hint);
}

void TierPicture::read(const engine::TemplateFields& f, const engine::Component& self, const char* imageField,
                       std::string_view path, std::vector<const char*> spriteFields, std::vector<std::string> defaults) {
  image = need<engine::Image>(f, self, imageField, path);
  sprites = std::move(defaults);
  // Gives the list exactly one name per field: missing defaults become empty strings and surplus
  // ones are dropped, so the loop below cannot index past the end.
  sprites.resize(spriteFields.size());
  for (size_t i = 0; i < spriteFields.size(); ++i) f.read(spriteFields[i], sprites[i]);
}

void TierPicture::show(int tier) const {
  // Tested before the cast, because the -1 that tierOf returns above level 30 would turn into a
  // huge index.
  if (tier < 0 || tier >= static_cast<int>(sprites.size())) return;
  if (engine::Image* i = image.get()) i->setSprite(sprites[static_cast<size_t>(tier)]);
}

void CostWidgets::read(const engine::TemplateFields& f, const engine::Component& self, const std::string& at) {
  ShowGord = need<engine::Text>(f, self, "ShowGord", at + "Cost/Gold");
  ShowWood = opt<engine::Text>(f, self, "ShowWood", at + "Cost/Wood");
  chepiao = need<engine::Text>(f, self, "chepiao", at + "Cost/Ticket/Text");
  WuPinBuZu = need<engine::Text>(f, self, "WuPinBuZu", at + "Short");
  ChePiaoSHOW = optObject(f, self, "ChePiaoSHOW", at + "Cost/Ticket");
  // Read through a local because tmpWood is optional: left empty, it tells show to take the normal
  // colour from the gold text.
  if (f.has("tmpWood")) {
    engine::Color c;
    f.read("tmpWood", c);
    tmpWood = c;
  }
  f.read("tmpWoodNo", tmpWoodNo);
}

void CostWidgets::show(const Costs& costs, const Shortage& s) const {
  // Until a shortage colours them, the figures show the template's colour.
  if (!tmpWood)
    if (engine::Text* t = ShowGord.get()) tmpWood = t->color();
  const engine::Color normal = tmpWood.value_or(engine::Color::white());
  if (engine::Text* t = ShowGord.get()) {
    t->setText(std::to_string(costs.gold));
    t->setColor(s.gold ? tmpWoodNo : normal);
  }
  if (engine::Text* t = ShowWood.get()) {
    t->setText(std::to_string(costs.wood));
    t->setColor(s.wood ? tmpWoodNo : normal);
  }
  if (engine::Text* t = chepiao.get()) {
    t->setText(std::to_string(costs.tickets));
    t->setColor(s.tickets ? tmpWoodNo : normal);
  }
  if (engine::Text* t = WuPinBuZu.get()) {
    t->setText(s.label);
    t->gameObject().setActive(s.any());
  }
}

void CostWidgets::shake(const Shortage& s) const {
  if (s.tickets)
    if (engine::GameObject* icon = ChePiaoSHOW.get()) engine::tween::shakePosition(*icon, 2, 3, 5);
  if (s.any())
    if (engine::Text* t = WuPinBuZu.get()) engine::tween::shakePosition(t->gameObject(), 2, 3, 5);
}

void LevelUpEffects::read(const engine::TemplateFields& f, const engine::Component& self, const std::string& at) {
  tmpTeXiao1 = optObject(f, self, "tmpTeXiao1", at + "Effect1");
  tmpTeXiao2 = optObject(f, self, "tmpTeXiao2", at + "Effect2");
  ToShengJi = optObject(f, self, "ToShengJi", at + "LevelUp");
}

void LevelUpEffects::hideArt() const {
  if (engine::GameObject* art = ToShengJi.get()) art->setActive(false);
}

// Both timers are stopped before anything is shown. Otherwise a timer started 1 s earlier would
// hide the same effect again after 0.5 s instead of 1.5 s.
void LevelUpEffects::ShwoTeXiao(bool CanShow) {
  tmpCell.Stop(false);
  tmpCell2.Stop(false);
  if (engine::GameObject* e = tmpTeXiao1.get()) e->setActive(false);
  if (engine::GameObject* e = tmpTeXiao2.get()) e->setActive(false);
  engine::ObjectRef shown = CanShow ? tmpTeXiao1 : tmpTeXiao2;
  if (engine::GameObject* e = shown.get()) e->setActive(true);
  // The lambda holds the ref instead of a raw pointer and asks it again when the timer ends, so an
  // object that is null by then is skipped.
  auto timer = VURovev::Common::Delay::Timer(1.5f).OnComplete([shown] {
    if (engine::GameObject* e = shown.get()) e->setActive(false);
  });
  (CanShow ? tmpCell : tmpCell2) = timer;
  GoUpShowShengji();
}

// The running tween is killed first so that two never move the art at once. The height is then set
// back to -66, so a restart halfway still covers the full 132 units; x and z keep their values.
void LevelUpEffects::GoUpShowShengji() {
  tmpPlayer.kill();
  engine::GameObject* art = ToShengJi.get();
  if (!art) return;  // a page may leave the level-up art out (read as optional)
  engine::Vec3 p = art->transform().localPosition();
  art->transform().setLocalPosition({p.x, -66, p.z});
  art->setActive(true);
  engine::ObjectRef ref = art;
  tmpPlayer = engine::tween::moveAxis(*art, 1, 66, 0.7f, true).onComplete([ref] {
    if (engine::GameObject* a = ref.get()) a->setActive(false);
  });
}

// On false the caller must not send a request. Clearing idle_ gives the new request its full
// second, whatever an earlier one had counted.
bool AdGuard::begin() {
  if (outstanding_) return false;
  outstanding_ = true;
  idle_ = 0;
  return true;
}

void AdGuard::poll(float deltaTime) {
  if (!outstanding_) return;
  const bool bridgeWaiting = SDKToZentry::ins && SDKToZentry::ins->tmpGoPlaye;
  // Only unbroken silence counts. At 0.25 s a frame, four silent frames reach 1.0 and free the
  // guard, while one waiting frame in between starts again from 0. A missing bridge counts as
  // silence, so the guard cannot stay locked.
  idle_ = bridgeWaiting ? 0 : idle_ + deltaTime;
  // The reward comes 0.5 s after a verified ad has closed; a second of silence means none will.
  if (idle_ >= 1.0f) outstanding_ = false;
}

}  // namespace panels
