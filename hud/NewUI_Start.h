#pragma once
// The hall HUD, opened from "Assets/Resources/NewUI/UIStrot.prefab" for the whole run: the four
// currency counters, the feature buttons, two countdown texts, the tutorial highlight masks and
// the routers of every hall overlay (pop-ups, facility panels, drawers), with the widgets the
// hall drives (thief bar, promotion button, train banner, floating labels).
//
// Creation shows the feature buttons the ticket total has unlocked (tasks from 1 ticket, double
// income from 10, fragments from 15, sign-in and lottery from 25). The first frame sets the red
// dots, launches the tutorial step that is due or else starts the hall's passenger flow, frees the
// hall camera, binds the buttons, fills the counters and starts the music. Counters show a value
// of 10000 or more as its ten-thousands followed by "万" (12345 is "1万"). Later the dots follow
// the facts of their inputs: the lottery dot the draws left, the sign-in dot the sign-in day
// (core/SignInDay.h), tested again when that day turns and the sign-in pop-up is not open.
//
// The two HUD effects are hidden while an overlay is open and shown again when it has closed.
// Calls are virtual where a test stands in for the HUD.
#include <optional>
#include <string>

#include "core/Facts.h"
#include "core/UImain.h"
#include "engine/math.h"
#include "engine/object.h"
#include "hud/Redraws.h"

namespace engine {
class Camera;
class Text;
class Image;
}  // namespace engine
class NewUI_ShowUpGoText;
class NewUI_TanChuang;
class NewUi_LaChaung;
class NewUI_DianPuAll;
class NewUI_XiaoTouBloud;
class NewUI_ShowButtonToXuanChuan;
class NewUI_QianDao;
class HallPanel;

class NewUI_Start : public UImain {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UIStrot.prefab";
  static constexpr const char* kMusic = "Assets/Resources/Audio/BGM.mp3";
  static constexpr const char* kHallSound = "Assets/Resources/Audio/RailwayStation.mp3";

  // The HUD while it exists, else null.
  static NewUI_Start* Ins;

  // Feature buttons' art shown by the ticket total: sign-in, lottery, double income, tasks,
  // fragments.
  engine::ObjectRef QianDao, ChouJiang, ShuangBei, Renwu, SuiPian;
  engine::Ref<engine::Text> ShowMeTime2;  // countdown 2: double income
  engine::Ref<engine::Text> ShowMeTime;   // countdown 1: the gift-box visitor
  engine::ObjectRef BaoXing;              // the gift-box visitor's idle art
  engine::ObjectRef RenWusss;
  // Buttons (objects carrying a Button).
  engine::ObjectRef B_ChouJiang, B_QianDao, B_SuiPian, B_BaoXiang;
  engine::ObjectRef I_BaoXiang;
  engine::ObjectRef B_RenWu;
  engine::ObjectRef HongDianToRenWu;
  engine::ObjectRef B_ShouYi, B_TuHao, B_SheZhi, B_TieLu;
  // Routers and widgets.
  engine::Ref<NewUI_TanChuang> tmpFToTanChung;
  engine::Ref<NewUi_LaChaung> tmpFLaChaung;
  engine::Ref<NewUI_DianPuAll> tmpFDianPu;
  engine::Ref<HallPanel> tmpToPlay;  // the level-entry panel
  engine::Ref<NewUI_XiaoTouBloud> tmpBloudX;
  engine::Ref<NewUI_ShowUpGoText> tmpUpText;
  engine::Ref<NewUI_ShowButtonToXuanChuan> tmpMeSenToXuanChuan;
  // Counters and the icons the fly-ins use.
  engine::ObjectRef TmpMoney, TmpMoneyShowQian;
  engine::Ref<engine::Text> ShowGard;
  engine::ObjectRef tmpwood;
  engine::Ref<engine::Text> ShowWood;
  engine::ObjectRef TmpChePiao, ChePiao;
  engine::Ref<engine::Text> ShowChePiao;
  engine::ObjectRef ChouJiangHongDian, QianDaoHongDian;
  engine::Ref<engine::Text> ShowZanShi;
  engine::ObjectRef teXiao1, teXiao2;
  engine::ObjectRef ShowRenWu;  // the task prompt
  // Tutorial highlight masks.
  engine::ObjectRef NewXinShow, NewXinShow4, NewXinShow5, NewXinShow6, NewXinShow4_1;
  bool AudioCanPlay = false;
  // Set at every train arrival; cleared by the first frame.
  bool IsTrainStay = false;

  // The counter text of a value: its digits below 10000, else its ten-thousands and "万".
  static std::string CounterText(int value);

  // Redraws the gold, wood, diamond and ticket counters.
  virtual void ShowUp();
  // Flies a gold icon from a point to the gold counter, then adds `tmpQ` gold (`quiet` suppresses
  // the "+N" label). Point kind 1: the point is an interface position; otherwise a hall point.
  void CanFlow(engine::Vec3 tmpMe, int tmpQ, int tmpQSSS, bool CANgoShwoNumber);
  // The same with the ticket icon and tickets, from a hall point.
  void CanFlow2(engine::Vec3 tmpMe, int tmpQ, bool canFlows);
  // Places an interface element over a hall point (left where it is when the point cannot be
  // converted).
  static void SetUIPoint(engine::Vec3 worldPoint, engine::GameObject& element);
  // The same as seen by a given camera (one the caller keeps, instead of the main camera).
  static void SetUIPoint(engine::Vec3 worldPoint, engine::GameObject& element, const engine::Camera& camera);
  // Closes every open pop-up, drawer, the level panel and every facility panel, each once.
  void AllCloseTan();
  void OpenTeXiao();
  void CloseMyTeXiao();
  bool TeXiaoShown() const;
  void StaryShows(const std::string& tmpShowMESS);
  void StaryShows2(const std::string& tmpShowMESS);
  // Music on; OnClose (the panel close) turns it off with a 1 s fade.
  void OnPlay();
  void OnClose() override;
  void CanShowRenWu();
  // The lottery button's red dot: on while free draws are left today.
  void ShowChouJiangDot();
  // The sign-in button's red dot: on while a sign-in is open.
  void ShowQianDaoDot();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  // Keep the save data's view of the hall screen (whether the HUD is shown).
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void bindButtons();
  // What the HUD follows of the save and the hall, and the links it answers for them.
  void subscribe();
  // An icon flying from a point to its counter; `credit` adds the amount when it arrives (the
  // hall credits its own coins, so their icons only fly).
  void fly(engine::GameObject& icon, engine::GameObject* target, engine::Vec3 from, bool interfacePoint,
           int amount, bool quiet, bool tickets, bool credit);

  NewUI_QianDao* signInPopup() const;

  Subscriptions facts_;
  std::optional<hud::Redraw> signInDay_;  // the day test again and the sign-in dot
};
