#pragma once
// Alpha and input switches for a whole branch of the interface.
//
// Template fields: "alpha" (0..1), "interactable" (bool), "blocksRaycasts" (bool),
// "ignoreParentGroups" (bool).
//
// A group multiplies the alpha of every graphic below it; with interactable off no button, toggle
// or slider below reacts; with blocksRaycasts off the graphics below neither catch nor block the
// pointer (clicks fall through to what lies underneath). A group with ignoreParentGroups stops the
// groups above it from counting. Only enabled groups count.
#include "engine/component.h"
#include "engine/tween.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component, public Fadeable {
 public:
  float alpha() const override { return alpha_; }
  void setAlpha(float a) override;
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // What the groups on an object and above it say for that object.
  static float alphaAt(const GameObject& object);
  static bool interactableAt(const GameObject& object);
  static bool blocksRaycastsAt(const GameObject& object);

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
