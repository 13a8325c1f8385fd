#pragma once
// The settings pop-up (pop-up 5): a music switch (the HUD's two looping clips) and an all-sound
// switch (the global volume). Neither is saved: every launch starts with music on and the volume
// as the platform gives it. The four switches are always live and play no sound; only the back
// button follows the frame's timing.
//
// Template fields besides the frame's: "BAudioPlay", "BAudioStop", "CanShows", "AllAudioPlay",
// "AllAudioStop", "CanShows2" (refs; each defaults to the window's child of that name).
#include "panels/TanChuangFrame.h"

class NewUI_SheZhi : public TanChuangFrame {
 public:
  engine::ObjectRef BAudioPlay, BAudioStop, CanShows;
  engine::ObjectRef AllAudioPlay, AllAudioStop, CanShows2;

  void CanGetOut(NPCgo_2D* passenger, bool flag) override;
  void MusicOff();
  void MusicOn();
  void SoundOff();
  void SoundOn();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void bindButtons() override;
  void setButtonsLive(bool live) override;
  bool disablesBackAtStart() const override { return false; }
};
