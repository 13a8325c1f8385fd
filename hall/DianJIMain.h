#pragma once
// Makes a hall object tappable: the hall camera routes a tap on it by its tap id.
#include "core/ALLenum.h"
#include "engine/component.h"

class DianJIMain : public engine::Component {
 public:
  AllDFianji tmpMetTag = AllDFianji::钱;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
};

// Hides a waypoint's editor marker at run time.
class OutDian : public engine::Component {
 protected:
  void start() override;
};
