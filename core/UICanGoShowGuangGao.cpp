/*
 * Shows one message at a time on a single reused banner object. Each call sets the text, activates
 * the object and starts a slide, whose completion puts the banner back at its starting place and
 * hides it.
 */
#include "core/UICanGoShowGuangGao.h"

#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

UICanGoShowGuangGao* UICanGoShowGuangGao::ins = nullptr;
ENGINE_COMPONENT(UICanGoShowGuangGao);

void UICanGoShowGuangGao::readFields(const engine::TemplateFields& f) {
  tmpOnes = f.component<engine::Text>("tmpOnes");
}

void UICanGoShowGuangGao::awake() { ins = this; }

void UICanGoShowGuangGao::onDestroy() {
  if (ins == this) ins = nullptr;
}

void UICanGoShowGuangGao::start() {
  engine::RectTransform::ensure(gameObject()).setSizeDelta({768.0f, 207.1967f});
  gameObject().setActive(false);
}

void UICanGoShowGuangGao::CanGoShow(const std::string& tmpOness) {
  // A slide left running would reach its completion during the new message and hide the banner too
  // early.
  tmp.kill(false);
  if (engine::Text* label = tmpOnes.get()) label->setText(tmpOness);
  engine::GameObject& self = gameObject();
  self.setActive(true);
  engine::Ref<UICanGoShowGuangGao> me(this);
  tmp = engine::tween::moveAxis(self, 1, 300.0f, 0.5f, true).onComplete([me] {
    UICanGoShowGuangGao* toast = me.get();
    if (!toast) return;  // the toast left with its scene
    // Back to y -200 before hiding, so a message that follows a finished slide travels the full
    // way again.
    engine::RectTransform::ensure(toast->gameObject()).setAnchoredPosition3D({0, -200, 0});
    toast->gameObject().setActive(false);
  });
}
