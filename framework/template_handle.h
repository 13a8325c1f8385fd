#pragma once
// Keeps the template a panel was made from while the panel lives; the last panel of a template to
// go releases it from the asset cache.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/template.h"

namespace VURovev::UI {

class TemplateHandle : public engine::Component {
 public:
  // Attaches the handle to the object (once per object).
  // `assets` reads as expired once the asset store's owner is gone; the release is then skipped.
  static void Register(engine::GameObject& object, std::weak_ptr<engine::Assets*> assets, std::string path,
                       std::shared_ptr<const engine::Template> tpl);
  // How many live panels hold the template of that path.
  static int Holders(const std::string& path);

 protected:
  void onDestroy() override;

 private:
  std::weak_ptr<engine::Assets*> assets_;
  bool held_ = false;
  std::string path_;
  std::shared_ptr<const engine::Template> template_;
};

}  // namespace VURovev::UI
