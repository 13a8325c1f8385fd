#pragma once
// The task panel's parts that the task goals reach: the red dots of its three tab buttons (main
// tasks, achievements, daily tasks), shown while a tab holds a goal ready to claim.
//
// Template fields: "HongDian1", "HongDian2", "HongDian3" (refs, each optional).
#include "engine/component.h"
#include "engine/object.h"

class NewUI_RenWu : public engine::Component {
 public:
  engine::ObjectRef HongDian1;  // main tasks
  engine::ObjectRef HongDian2;  // achievements
  engine::ObjectRef HongDian3;  // daily tasks

 protected:
  void readFields(const engine::TemplateFields& f) override;
};
