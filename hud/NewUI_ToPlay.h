#pragma once
// The level panel, inside the HUD's interface: the city map, Play and Back. It opens and closes by
// moving its window (local y 0 open, -3000 away); it is never created or destroyed.
//
// Opening locks the hall camera, hides Play once every level has been
// played (saved level -1), points the running tutorial step's highlight at `ShowImage`, and
// enables the buttons when the window has arrived. Back closes it and frees the camera. Play
// compares the ticket count with the level's row (tickets are never spent; too few shows a toast
// and leaves the panel open), moves the window away, ends the tutorial steps 2 and 4 that are
// running and switches into the match: mini-game camera, the level built, its lighting, the
// loading screen, the hall HUD hidden. Play takes one press per opening.
//
// The city map (`tmpMeSun`) is refreshed in the first frame and on every opening, and told
// whether the window holds it on screen whenever the window moves.
//
// Template fields: "ToShow" (ref, the window), "ToPlay", "ToBick" (refs to Buttons), "ShowImage"
// (ref), "tmpMeSun" (ref to the map).
#include <functional>

#include "engine/math.h"
#include "engine/object.h"
#include "panels/HallPanel.h"

class NewUI_CanShowDiTuNumber;

class NewUI_ToPlay : public HallPanel {
 public:
  static constexpr const char* kNoTickets = "你的车票数量不足无法开启游戏";
  static constexpr float kAwayY = -3000.0f;

  engine::ObjectRef ToShow;
  engine::ObjectRef ToPlay;
  engine::ObjectRef ToBick;
  engine::ObjectRef ShowImage;
  engine::Ref<NewUI_CanShowDiTuNumber> tmpMeSun;
  engine::Vec3 tmpQ{};

  void ShowME() override { ShowMe(); }
  void CloseME() override { CloseMe(); }
  bool IsOpen() const override;

  void ShowMe();
  void CloseMe();
  void Closess();
  void CanGoNext();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;

 private:
  void setButtons(bool on);
  void moveWindow(float y, std::function<void()> done);
  bool playTaken_ = false;  // Play has been pressed since the last opening
};
