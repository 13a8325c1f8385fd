#pragma once
// The component every panel carries. The panel manager gives it an id each time it opens; a panel
// closes itself with Close, and its class decides its layer (UIType) and what closing does
// (CloseType 0 destroys it, 1 hides it for reuse under its path).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "framework/ui_type.h"

namespace VURovev::UI {

class UIMgr;

class UIBase : public engine::Component {
 public:
  // Run by the default OnClose.
  std::function<void()> OnCloseCall;
  int64_t GUID = 0;
  std::string UIPath;
  bool IsClose = false;

  virtual VURovev::UI::UIType UIType() const { return VURovev::UI::UIType::WindowUI; }
  virtual int UIDepth() const { return static_cast<int>(UIType()); }
  virtual int CloseType() const { return 0; }
  virtual void OnClose() {
    if (OnCloseCall) OnCloseCall();
  }

  // Marks the panel closed and hands it to its manager.
  void Close();
  void Init(UIMgr& manager);
  // The manager that opened the panel, or null (never opened, or the manager is gone).
  UIMgr* mgr() const;

  // Gives the panel a sorting canvas of its own when its depth differs from its layer.
  void SetChangeDepth();
  // A full-size child that catches every tap over the panel, above its other children.
  bool ScreenMask() const;
  void SetScreenMask(bool on);

 private:
  std::weak_ptr<UIMgr*> mgr_;
  engine::ObjectRef screenmask_;
};

}  // namespace VURovev::UI
