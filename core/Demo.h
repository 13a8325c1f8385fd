#pragma once
// A test screen for the analytics dispatcher: its button sends a fixed series of calls through
// the dispatcher of the world. The screen is the template "Demo/Demo".
#include "engine/component.h"
#include "engine/object.h"

namespace InformationCollection {
class ICMgr;
}

class Demo : public engine::Component {
 public:
  engine::Ref<InformationCollection::ICMgr> iCMgr;
  engine::ObjectRef send;  // the button that calls SendEvent

  void SendEvent();

 protected:
  void awake() override;
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;
};
