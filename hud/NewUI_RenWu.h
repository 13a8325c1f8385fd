#pragma once
// The task panel: the HUD's task drawer with three tabs (main tasks, achievements, daily tasks),
// one row per goal of the task goals' lists with its description, reward, progress bar and claim
// button. Opening pauses the goals' timed red-dot refresh and locks the hall camera; it always
// opens on the main tasks. A claim pays the reward, saves the claim and redraws the tab (the
// claimed goal moves to the end).
//
// Template fields of the panel: "Up", "Down", "ShowMEiMAGE", "tmpGoBick", "ShowRenwu",
// "ShowChengJiu", "ShowRiChang" (refs), "Renwu", "ChengJiu", "RiChang" (refs to the tabs),
// "HongDian1", "HongDian2", "HongDian3" (refs), sprites "One", "Two", "ImageDingziOneL",
// "ImageDingziTtwoH", "ImageOneH", "ImageTtwoL", "ImageButtonOneH", "ImageButtonTtwoL", colours
// "ImageFillerOneH", "ImageFillerTtwoL", "ImageFill1", "ImageFill2".
// Of a tab: "PangelFather" (ref: the scrolling content). Of a row: "Dingzi", "ShowTextToRenWu",
// "ButtonShow", "Fimel", "ShowCant", "CanGetButton", "HongDian", "TMPoNEsHOWnUMBER", "tmpHand",
// "tmpCansHOW", "Show" (refs).
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "hud/RenWuMain.h"
#include "panels/HallPanel.h"

namespace hud::parts {
struct DrawerSlide;
}

class NewUI_RenWu;

// What tells the three tabs apart.
struct TaskTabKind {
  RenWuMain::TaskList RenWuMain::*list;
  void (RenWuMain::*rebuild)();
  const char* rowTemplate;
  void (*saveClaim)(int id, int state);
  const char* event;
};

class TaskTab : public engine::Component {
 public:
  engine::Ref<NewUI_RenWu> tmpMyFather;
  engine::ObjectRef PangelFather;
  std::vector<engine::ObjectRef> AllaDD;

  virtual const TaskTabKind& kind() const = 0;
  void ShowMe();
  void CloseMe();
  // Pays a reward by item id; gold also flies an icon from `tmpQ` to the gold counter.
  void CanAdd(int ID, int AddMoney, engine::Vec3 tmpQ);
  RenWuMain::TaskList* list() const;

 protected:
  void readFields(const engine::TemplateFields& f) override;
};

class NewUI_RenWuSun : public TaskTab {
 public:
  const TaskTabKind& kind() const override;
};
class NewUI_ChengJiu : public TaskTab {
 public:
  const TaskTabKind& kind() const override;
};
class NewUI_RiChang : public TaskTab {
 public:
  const TaskTabKind& kind() const override;
};

// One row of a tab (the same for the three tabs).
class NewUI_RDown : public engine::Component {
 public:
  engine::Ref<TaskTab> tmpMeFather;
  int MyId = 0;
  std::shared_ptr<MeRenWuClass> tmpMEdATA;
  engine::ObjectRef Dingzi, ShowTextToRenWu, ButtonShow, Fimel, ShowCant, CanGetButton, HongDian, TMPoNEsHOWnUMBER,
      tmpHand, tmpCansHOW, Show;

  void ShowMe();
  void ButtonCanGet();
  // The progress label of a goal in progress: "0 / 1" for the yes-or-no types, else "3/10".
  static std::string ProgressLabel(const MeRenWuClass& task);

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;
};

class NewUI_RenWu : public HallPanel {
 public:
  engine::ObjectRef Up, Down, ShowMEiMAGE, tmpGoBick, ShowRenwu, ShowChengJiu, ShowRiChang;
  engine::Ref<TaskTab> Renwu, ChengJiu, RiChang;
  float tmpQ = 0;
  engine::ObjectRef HongDian1, HongDian2, HongDian3;
  std::string One, Two, ImageDingziOneL, ImageDingziTtwoH, ImageOneH, ImageTtwoL, ImageButtonOneH, ImageButtonTtwoL;
  engine::Color ImageFillerOneH{1, 0.8f, 0.2f, 1}, ImageFillerTtwoL{0.4f, 0.7f, 1, 1};
  engine::Color ImageFill1{1, 0.95f, 0.8f, 1}, ImageFill2{1, 1, 1, 1};
  float tmpUpY = 0, tmpDownY = 0;

  void ShowME() override { ShowMe(); }
  void CloseME() override { CloseMe(); }
  bool IsOpen() const override;
  void ShowMe();
  void CloseMe();
  void ShowRenwuShow();
  void ShowJiChuShow();
  void ShowGoJIShow();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;

 private:
  void select(TaskTab* tab, engine::GameObject* button);
  hud::parts::DrawerSlide slide() const;
};
