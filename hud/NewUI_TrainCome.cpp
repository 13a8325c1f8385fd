/*
 * One city row is written into the banner's texts and pictures, then a chain of tweens carries the
 * banner in, holds it and carries it out, each started when the one before completes. The texts
 * are filled while the banner is parked off screen. The component publishes itself through ins
 * from awake until onDestroy.
 */
#include "hud/NewUI_TrainCome.h"

#include "core/config/progress_rows.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "core/config/config_set.h"
#include "hall/HallContext.h"

NewUI_TrainCome* NewUI_TrainCome::ins = nullptr;

ENGINE_COMPONENT(NewUI_TrainCome);

namespace {
void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->setText(s);
}
}  // namespace

void NewUI_TrainCome::readFields(const engine::TemplateFields& f) {
  tmpMeImage = f.object("tmpMeImage");
  CityName = f.component<engine::Text>("CityName");
  Grod = f.component<engine::Text>("Grod");
  Wood = f.component<engine::Text>("Wood");
  OneNumber1 = f.component<engine::Text>("OneNumber1");
  TwoNumber2 = f.component<engine::Text>("TwoNumber2");
  TwoThree3 = f.component<engine::Text>("TwoThree3");
  NameNumber1 = f.component<engine::Text>("NameNumber1");
  NameNumber2 = f.component<engine::Text>("NameNumber2");
  NameNumber3 = f.component<engine::Text>("NameNumber3");
  Image1 = f.component<engine::Image>("Image1");
  Image2 = f.component<engine::Image>("Image2");
  Image3 = f.component<engine::Image>("Image3");
}

void NewUI_TrainCome::awake() { ins = this; }

void NewUI_TrainCome::onDestroy() {
  // A newer instance may have taken ins already, and its pointer must survive this one's end.
  if (ins == this) ins = nullptr;
}

void NewUI_TrainCome::CnaShowMe(const ItemGKYangCHneg& city) {
  engine::log::info("GoPlaying");
  // The handle covers the slide-in only; a hold or slide-out already under way is not stopped
  // here.
  tmpMEcANgO.kill();
  engine::GameObject* banner = tmpMeImage.get();
  if (!banner)
    return engine::log::missing(gameObject(), "the banner (field tmpMeImage)", "the train's city is not announced");
  engine::Vec3 p = banner->transform().localPosition();
  banner->transform().setLocalPosition({kOffScreenX, p.y, p.z});

  setText(CityName, city.CityName);
  setText(Grod, std::to_string(city.GoldNumber));
  setText(Wood, std::to_string(city.WoodNumber));
  const engine::Ref<engine::Text>* counts[3] = {&OneNumber1, &TwoNumber2, &TwoThree3};
  const engine::Ref<engine::Text>* names[3] = {&NameNumber1, &NameNumber2, &NameNumber3};
  const engine::Ref<engine::Image>* pictures[3] = {&Image1, &Image2, &Image3};
  const auto& goods = hall::config().tmpShowTeChanWuPian.dataArray;
  for (size_t i = 0; i < 3; ++i) {
    // Counts and ids are checked separately: with three numbers but two ids, the third place shows
    // its count with no name or picture.
    setText(*counts[i], i < city.number.size() ? std::to_string(city.number[i]) : "");
    const ItemToTCWP* good = nullptr;  // the last row of the good's id, as the table has it
    if (i < city.SpecialtyID.size())
      for (const ItemToTCWP& row : goods)
        if (row.ID == city.SpecialtyID[i]) good = &row;
    // Used for both name and sprite when no good matches; the empty sprite then hides the picture.
    static const std::string kNone;
    setText(*names[i], good ? good->Name : kNone);
    const std::string& sprite = good ? good->tmpMeImage : kNone;
    if (engine::Image* picture = pictures[i]->get()) {
      picture->setSprite(sprite);
      // Set both ways, because an earlier city may have hidden this picture.
      picture->gameObject().setActive(!sprite.empty());
    }
  }

  engine::ObjectRef shown(banner);
  // The whole run takes 1 s in, 5 s of rest and 1 s out, 7 s in all.
  tmpMEcANgO = engine::tween::moveAxis(*banner, 0, kShownX, kSlideSeconds, true).onComplete([shown] {
    engine::GameObject* b = shown.get();
    if (!b) return;  // the banner left with its panel
    // Scaling the banner to the scale it already has changes nothing visible and serves as the
    // timer.
    engine::tween::scale(*b, b->transform().localScale(), kStaySeconds).onComplete([shown] {
      if (engine::GameObject* b2 = shown.get()) engine::tween::moveAxis(*b2, 0, kOffScreenX, kSlideSeconds, true);
    });
  });
}
