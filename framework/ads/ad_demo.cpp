/*
 * Puts an ad center behind a column of buttons so that each configured rule can be loaded and
 * played by hand. awake reads the local configuration before it hooks the handlers and builds the
 * buttons, because both the states and the buttons come from the rules found there. A press or a
 * load result changes stateDic, and the captions are derived from it again on each update.
 */
#include "framework/ads/ad_demo.h"

#include <fmt/format.h>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace VURovev::AD {

ENGINE_COMPONENT(ADDemo);

void ADDemo::readFields(const engine::TemplateFields& f) {
  list = f.object("list");
  f.read("buttonTemplate", buttonTemplate);
}

void ADDemo::awake() {
  adCenter = std::make_unique<ADCenter>(std::nullopt, nullptr);
  adCenter->InitLocalConfig();
  adCenter->OnLoadResult.Set([this](int id, const std::string& e) { OnLoadResult(id, e); });
  adCenter->OnResult.Set([this](int id, const std::string& e) { OnResult(id, e); });
  if (adCenter->m_cfg())
    for (const auto& rule : *adCenter->m_cfg()->RuleInfo) stateDic[rule.Id] = 0;
  buildButtons();
}

void ADDemo::update() {
  if (adCenter) adCenter->OnUpdate();
  refreshCaptions();
}

// The handlers hold a raw this and live inside the center, so dropping the center here ends them
// too.
void ADDemo::onDestroy() { adCenter.reset(); }

void ADDemo::OnLoadResult(int id, const std::string& e) {
  engine::log::error(fmt::format("OnLoadResult:{}|{}", id, e));
  stateDic[id] = e.empty() ? 1 : 0;
  refreshCaptions();
}

void ADDemo::OnResult(int id, const std::string& e) { engine::log::error(fmt::format("OnPlayResult:{}|{}", id, e)); }

std::string ADDemo::Caption(int id) const {
  auto it = stateDic.find(id);
  int state = it == stateDic.end() ? 0 : it->second;
  if (state == 2) return fmt::format("Loading:{}", id);
  if (state == 1) return fmt::format("Play:{}", id);
  return fmt::format("Load:{}", id);
}

void ADDemo::Press(int id) {
  int& state = stateDic[id];
  if (state == 1) {
    state = 0;
    adCenter->Play(id);
  } else {
    // Stored before Load, because a load result delivered inside that call writes the same entry;
    // set afterwards, 2 would hide it.
    state = 2;
    adCenter->Load(id);
  }
  refreshCaptions();
}

void ADDemo::buildButtons() {
  engine::GameObject* parent = list.get();
  if (!parent || !adCenter->m_cfg()) return;
  float y = 0;
  for (const auto& rule : *adCenter->m_cfg()->RuleInfo) {
    // With buttons 50 high, the first sits at -30 and leaves y at -80, so the second sits at -110.
    y -= kSpace;
    engine::GameObject* button = engine::instantiate(buttonTemplate, parent);
    if (!button) return;  // the missing template is logged
    button->setName(fmt::format("Rule{}", rule.Id));
    if (auto* rt = button->getComponent<engine::RectTransform>()) {
      rt->setAnchoredPosition({0, y});
      y -= rt->sizeDelta().y;
    }
    int id = rule.Id;
    if (auto* b = button->getComponent<engine::Button>()) b->onClick().add([this, id] { Press(id); });
    buttons_[id] = button;
  }
  refreshCaptions();
}

void ADDemo::refreshCaptions() {
  for (auto& [id, ref] : buttons_)
    if (engine::GameObject* button = ref.get())
      for (engine::Text* text : button->getComponentsInChildren<engine::Text>()) text->setText(Caption(id));
}

}  // namespace VURovev::AD
