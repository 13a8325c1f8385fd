/*
 * Keeps one process-wide count of live handles per normalized path: Register adds to it, onDestroy
 * takes away, and the last handle of a path erases the entry and releases that path from the asset
 * store.
 */
#include "framework/template_handle.h"

#include <map>

#include "engine/assets.h"

namespace VURovev::UI {

namespace {
std::map<std::string, int>& holders() {
  static std::map<std::string, int> h;
  return h;
}
}  // namespace

void TemplateHandle::Register(engine::GameObject& object, std::weak_ptr<engine::Assets*> assets, std::string path,
                              std::shared_ptr<const engine::Template> tpl) {
  // A repeated call returns before the count rises, so each increment has one onDestroy to match
  // it.
  if (object.getComponent<TemplateHandle>()) return;
  auto& handle = object.addComponent<TemplateHandle>();
  handle.assets_ = std::move(assets);
  handle.held_ = true;
  handle.path_ = engine::Assets::normalize(path);
  handle.template_ = std::move(tpl);
  ++holders()[handle.path_];
}

int TemplateHandle::Holders(const std::string& path) {
  auto it = holders().find(engine::Assets::normalize(path));
  return it == holders().end() ? 0 : it->second;
}

void TemplateHandle::onDestroy() {
  if (!held_) return;
  held_ = false;
  // Dropped before the release below, so this handle no longer holds the template by then.
  template_.reset();
  auto it = holders().find(path_);
  if (it == holders().end() || --it->second > 0) return;
  holders().erase(it);
  if (auto assets = assets_.lock()) (*assets)->release(path_);
}

}  // namespace VURovev::UI
