#pragma once
// The identity of a person in the hall, set on its template: which animation machine it has,
// its visitor type and its optional parts.
#include "engine/component.h"
#include "engine/object.h"

class NPCID : public engine::Component {
 public:
  // Visitor types; any other value is an ordinary passenger.
  static constexpr int kThief = 100;
  static constexpr int kGiftBox = 99;
  static constexpr int kWealthy = 10086;

  int FSMID = 1;  // 1 FSM_ChengKe1, 2 FSM_ChengKe2, 3 FSM_XiaoTou
  int MyID = 0;
  engine::ObjectRef Bag;
  engine::ObjectRef DianHua;
  engine::ObjectRef YingZi;
  engine::ObjectRef tmpTe;
  engine::ObjectRef Smoke;

 protected:
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;
};
