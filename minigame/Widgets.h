#pragma once
// Small pieces placed on interface or scene objects in templates: a button that shrinks while
// pressed, a spinner, an object that keeps its world rotation, the gold counter text, the axe and
// knife swap on touching a knife, and a walker that heads for one of the passenger-floor objects.
#include "engine/component.h"
#include "engine/contact_listener.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {
class Text;
}

class ButtonShow : public engine::Component {
 public:
  void DownGo();
  void UpGo();

 private:
  engine::TweenRef tween_;
};

// Spins its object about the vertical axis at 90 degrees a second.
class ceshiScripts : public engine::Component {
 public:
  float tmpQ = 0;

 protected:
  void update() override;
};

// Keeps the world rotation its object had at the first frame while its parent turns.
class UIToWood : public engine::Component {
 public:
  engine::Quat tmpMyRot;

 protected:
  void start() override;
  void update() override;
};

// Shows the saved gold.
class UIgard : public engine::Component {
 public:
  engine::Ref<engine::Text> tmpOne;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void update() override;
};

class CanChangeFuTou : public engine::Component, public engine::TriggerListener {
 public:
  engine::ObjectRef FuTou, Dao;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
};

class ChanegKePlaying : public engine::Component {
 public:
  float speed = 0.05f;  // units per frame
  engine::ObjectRef tmpCanFlow;
  int tmpQ = 0;
  bool CanGo = false, CanDis = false;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void update() override;
};
