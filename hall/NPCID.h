#pragma once
// The identity of a person in the hall, set on its template: which animation machine it has,
// its visitor type and its optional parts.
#include "core/ALLenum.h"
#include "engine/component.h"
#include "engine/object.h"

class NPCID : public engine::Component {
 public:
  int FSMID = 1;  // 1 FSM_ChengKe1, 2 FSM_ChengKe2, 3 FSM_XiaoTou
  int MyID = 0;  // the visitor type
  engine::ObjectRef Bag;
  engine::ObjectRef DianHua;
  engine::ObjectRef YingZi;
  engine::ObjectRef tmpTe;
  engine::ObjectRef Smoke;

 protected:
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;
};
