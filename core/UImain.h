#pragma once
// The base of the game's own panels: a framework panel that remembers the composition root.
#include "framework/ui_base.h"

class GameMain;

class UImain : public VURovev::UI::UIBase {
 public:
  GameMain* gameMain = nullptr;

 protected:
  // Panels that declare their own creation step replace this one.
  void awake() override;
};

// An empty panel; nothing opens it.
class UIPlayCanShow : public UImain {
 public:
  engine::ObjectRef CanShow;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
};
