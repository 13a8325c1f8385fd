/*
 * Switches a button between a ready look and a grey one and starts a burst of passengers when it
 * is pressed. `start` leaves it disabled; `ChangeMeDiate` enables it, directly or through
 * `XinShow`, and `ButtonCHANGE` disables it again and has the hall begin the next wait. The
 * button's interactable flag is the state itself, and `ready` reads it back.
 */
#include "hud/NewUI_ShowButtonToXuanChuan.h"

#include "core/HuoAllData.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "core/config/config_set.h"
#include "hall/HallContext.h"
#include "hall/NpcGetOutToShow.h"
#include "hud/NewUI_XinShou.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_ShowButtonToXuanChuan);

namespace {
constexpr int kPromotionTask = 20;

void show(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}
engine::Button* buttonOf(const engine::ObjectRef& o) {
  engine::GameObject* obj = o.get();
  return obj ? obj->getComponent<engine::Button>() : nullptr;
}
}  // namespace

void NewUI_ShowButtonToXuanChuan::readFields(const engine::TemplateFields& f) {
  CanGoShow = f.object("CanGoShow");
  ShowLongGu = f.object("ShowLongGu");
  ShowHui = f.object("ShowHui");
  ShowTime = f.component<engine::Text>("ShowTime");
  ShowNUMBER = f.component<engine::Text>("ShowNUMBER");
  TimeImage = f.object("TimeImage");
  NumberToPeopleImage = f.object("NumberToPeopleImage");
}

void NewUI_ShowButtonToXuanChuan::start() {
  engine::Ref<NewUI_ShowButtonToXuanChuan> self(this);
  if (engine::Button* b = buttonOf(CanGoShow)) {
    b->onClick().add([self] {
      if (auto* me = self.get()) me->ButtonCHANGE();
    });
    b->setInteractable(false);
  }
  if (engine::Text* n = ShowNUMBER.get()) n->setText(std::to_string(hall::config().tmpALLDataTOConfig.TimeOutNumberOne));
  bool stepFourDone = HuoAllData::ShowXinShou(4) == 1;
  // The hall's countdown starts only when step 4 is done. Before that the time image stays hidden
  // too, as no countdown runs.
  if (stepFourDone)
    if (AllRoomMain* hall = AllRoomMain::ins) hall->CantIME();
  cooling(stepFourDone);
}

// Changes the pictures only. The caller has to disable the button itself, as `start` and
// `ButtonCHANGE` do.
void NewUI_ShowButtonToXuanChuan::cooling(bool showTime) {
  show(ShowLongGu, false);
  show(ShowHui, true);
  show(TimeImage, showTime);
  show(NumberToPeopleImage, false);
}

void NewUI_ShowButtonToXuanChuan::XinShow() { ChangeMeDiate(); }

void NewUI_ShowButtonToXuanChuan::ChangeMeDiate() {
  if (engine::Button* b = buttonOf(CanGoShow)) b->setInteractable(true);
  show(ShowLongGu, true);
  show(ShowHui, false);
  show(TimeImage, false);
  show(NumberToPeopleImage, true);
}

// A missing button counts as not ready.
bool NewUI_ShowButtonToXuanChuan::ready() const {
  engine::Button* b = buttonOf(CanGoShow);
  return b && b->interactable();
}

void NewUI_ShowButtonToXuanChuan::ButtonCHANGE() {
  panels::buttonSound(VURovev::Common::BtnAudioType::Normal);
  // Pressed while tutorial step 4 runs, the step's bubble comes back (its panel may be gone).
  if (HuoAllData::ShowXinShou(4) == 0)
    if (NewUI_XinShow4* step = NewUI_XinShow4::ins) step->CanShowAgain();
  HuoAllData::ChangeRenwu19_33(kPromotionTask, 1);
  AllRoomMain* hall = AllRoomMain::ins;
  // The flow is reached through the hall; if either is missing, no passengers are sent.
  if (NpcGetOutToShow* flow = hall ? hall->tmpMeShowNPC.get() : nullptr) flow->ButtonLoadNpc(1);
  // Disabled within the press itself, so a second press cannot send another burst before the wait
  // is over.
  if (engine::Button* b = buttonOf(CanGoShow)) b->setInteractable(false);
  if (hall) hall->CantIME();
  cooling(true);
}
