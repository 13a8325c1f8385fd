#pragma once
// Small interface components:
//   HUDMgr          keeps interface objects over scene objects (a label following a character);
//   ProgressBar     shows a fraction as the fill of an image (fields "value", "num" {ref});
//   SizeToDragMode  on a scroll view's content: scrolling only along the axes on which the
//                   content is larger than the view (field "scrollRect" {ref}, optional);
//   Empty4Raycast   an invisible graphic that only catches pointer input.
#include <map>
#include <string>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/graphic.h"
#include "framework/mono_singletion.h"

namespace engine {
class Image;
class Text;
class ScrollRect;
}

namespace VURovev::UI {

class HUDMgr : public VURovev::Common::MonoSingletion<HUDMgr> {
 public:
  struct Item {
    std::string key;
    engine::Ref<engine::Camera> targetCamera;
    engine::ObjectRef target;
    engine::Ref<engine::Camera> followCamera;
    engine::ObjectRef follow;
    float followZ = 0;  // the follower's depth in front of followCamera, measured when added
  };

  // The first registration of a key stays.
  void Add(const std::string& key, engine::Camera* tc, engine::GameObject* tt, engine::Camera* fc,
           engine::GameObject* ft);
  void Remove(const std::string& key) { itemDic.erase(key); }
  void SetTarget(const std::string& key, engine::GameObject* target);
  void Clear() { itemDic.clear(); }
  const Item* Find(const std::string& key) const;
  size_t Count() const { return itemDic.size(); }

 protected:
  // Every item whose four references are alive puts its follower over its target; the others
  // wait where they are.
  void lateUpdate() override;

 private:
  std::map<std::string, Item> itemDic;
};

class ProgressBar : public engine::Component {
 public:
  float Progress() const { return _progress; }
  // A new fraction fills the image; the same one does nothing.
  void SetProgress(float v);
  void SetText(const std::string& v);

  engine::Ref<engine::Image> _value;
  engine::Ref<engine::Text> _num;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void onDestroy() override;

 private:
  float _progress = -1;
};

class SizeToDragMode : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  // Horizontal scrolling exactly when the content is wider than the scroll view, vertical exactly
  // when it is taller; without a scroll view " scrollRect is null" on the system channel.
  void Check();

 protected:
  void awake() override;
  void lateUpdate() override;  // the size check again whenever the content's size has changed
  void readFields(const engine::TemplateFields& f) override;

 private:
  engine::Vec2 lastSize_{-1, -1};
};

class Empty4Raycast : public engine::Graphic {
 public:
  Empty4Raycast() { setColor(engine::Color{0, 0, 0, 0}); }
};

}  // namespace VURovev::UI
