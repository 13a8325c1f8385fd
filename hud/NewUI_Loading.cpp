/*
 * Counts down a configured number of seconds while showing a percentage, then hands over to the
 * match. start() fixes the duration and launches the Timess routine, which ends by calling GoNext;
 * that reports the start, opens the tutorial or starts the countdown, opens the play screen and
 * closes this one.
 */
#include "hud/NewUI_Loading.h"

#include <cstdio>
#include <string>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/SDKToZentry.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/text.h"
#include "framework/ui_mgr.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/PlayScreen.h"

ENGINE_COMPONENT(NewUI_Loading);

void NewUI_Loading::readFields(const engine::TemplateFields& f) {
  NumberToShow = f.component<engine::Text>("NumberToShow");
}

void NewUI_Loading::show(const std::string& s) {
  if (engine::Text* t = NumberToShow.get()) t->setText(s);
}

void NewUI_Loading::start() {
  int configured = GameMain::Ins ? GameMain::Ins->tmpALLDataTOConfig.LoadTime : 1;
  // Below one second the count would never reach its end and the match would never start.
  LoadTime = configured < 1 ? 1 : configured;
  show("0%");
  startRoutine(Timess(LoadTime));
}

engine::Routine NewUI_Loading::Timess(int TotalTime) {
  if (TotalTime < 0) co_return;
  while (true) {
    co_await engine::waitSeconds(1);
    // With LoadTime 4 the text goes 0%, 25% (r = 3), 50% (r = 2), 100% (r = 1), and GoNext runs at
    // r = 0. With LoadTime 1 the first tick already ends it.
    int r = --TotalTime;
    if (r < 0) co_return;
    if (r == 0) {
      show("100%");
      GoNext();
      co_return;
    }
    if (r == 1) {
      show("100%");
    } else {
      float share = (1.0f - static_cast<float>(r) / static_cast<float>(LoadTime)) * 100.0f;
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.0f%%", share);
      show(buf);
    }
  }
}

void NewUI_Loading::GoNext() {
  // GoNext is public as well as the routine's last step, so the flag keeps a second call from
  // starting the match twice.
  if (done_) return;
  done_ = true;
  if (SDKToZentry* sdk = SDKToZentry::ins) {
    sdk->AddputCustomeEvent("lev", std::to_string(HuoAllData::ShowLeves()));
    sdk->CanGosendCustomeEvent("gt_start_play");
  }
  GameMain* gm = GameMain::Ins;
  bool tutorialOpened = false;
  if (HuoAllData::ShowXinShou(3) == -1 && gm && gm->UIMgr)
    tutorialOpened = gm->UIMgr->CreateUIByPath(kTutorial3, true) != nullptr;
  // Without the race tutorial (seen already, or not to be had) the countdown starts at once.
  if (!tutorialOpened)
    if (TimeToGo::ins) TimeToGo::ins->CanGoShowTime();
  if (gm && gm->UIMgr) gm->UIMgr->CreateUIByPath(UIRockerPlay::kPath, true);
  Close();
}
