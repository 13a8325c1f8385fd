#pragma once
// The identity of a person in the hall, set on its template: which animation machine it has,
// its visitor type and its optional parts.
#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"

// The special visitors' types (NPCID::MyID, NPCgo_2D::PlayerID), the game's own values; any other
// type is an ordinary passenger (and picks its bag by the type).
enum class SpecialVisitor : int32_t {
  GiftBox = 99,
  Thief = 100,
  Wealthy = 10086,
};

constexpr bool isVisitor(int type, SpecialVisitor visitor) { return type == static_cast<int32_t>(visitor); }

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
