#include "hud/NewUI_QianDao.h"

#include <algorithm>
#include <string>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/NetTime.h"
#include "core/RewardedAdGate.h"
#include "core/SignInDay.h"
#include "core/StoredTime.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "hud/NewUI_Start.h"
#include "hud/RewardItems.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_QianDaoSen);
ENGINE_COMPONENT(NewUI_QianDao);

using VURovev::Common::BtnAudioType;

namespace {

constexpr int kCells = 7;

void show(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}

const ItemToQD* signInRow(size_t i) {
  if (!GameMain::Ins) return nullptr;
  const auto& rows = GameMain::Ins->tmpShowQD.dataArray;
  return i < rows.size() ? &rows[i] : nullptr;
}


}  // namespace

// --- one cell ---------------------------------------------------------------------------------

void NewUI_QianDaoSen::readFields(const engine::TemplateFields& f) {
  f.read("ID", ID);
  TmpHand = f.component<engine::Image>("TmpHand");
  MeNumber = f.component<engine::Text>("MeNumber");
  toShow = f.object("toShow");
  TocLOSE = f.object("TocLOSE");
  tmpWeiQianDao = f.object("tmpWeiQianDao");
  TeXiao = f.object("TeXiao");
}

void NewUI_QianDaoSen::ShowME() {
  int L = HuoAllData::ShowQDLevel();
  show(TeXiao, false);
  IDToWei = HuoAllData::ShowQDData(ID);
  show(tmpWeiQianDao, false);
  show(TocLOSE, true);
  show(toShow, false);
  std::string amount = tmpMeData ? std::to_string(tmpMeData->Number) : "";
  // Every cell, signed or not, shows its day's reward.
  if (engine::Image* icon = TmpHand.get(); icon && tmpMeData) icon->setSprite(itemIcon(tmpMeData->items));
  if (ID >= L + 1) {
    show(TeXiao, ID == L + 1 && ID != kCells);
    if (engine::Image* icon = TmpHand.get(); icon && tmpMeData) icon->gameObject().setActive(true);
    if (engine::Text* t = MeNumber.get()) t->setText(amount);
    return;
  }
  if (IDToWei == -1) {
    show(tmpWeiQianDao, true);
  } else {
    show(toShow, true);
    show(TocLOSE, false);
    if (engine::Text* t = MeNumber.get()) t->setText(amount);
  }
}

// --- the pop-up -------------------------------------------------------------------------------

void NewUI_QianDao::readFields(const engine::TemplateFields& f) {
  TanChuangFrame::readFields(f);
  GoQianDao = f.component<engine::Button>("GoQianDao");
  for (NewUI_QianDaoSen* cell : f.components<NewUI_QianDaoSen>("tmpALLData")) tmpALLData.emplace_back(cell);
}

bool NewUI_QianDao::due() {
  CanShow();
  return CanShows;
}

void NewUI_QianDao::bindButtons() {
  engine::Ref<NewUI_QianDao> self(this);
  if (engine::Button* b = GoQianDao.get())
    b->onClick().add([self] {
      if (NewUI_QianDao* me = self.get()) me->GoQianDaoListener();
    });
}

void NewUI_QianDao::setButtonsLive(bool live) {
  TanChuangFrame::setButtonsLive(live);
  setLive(GoQianDao.get(), live);
}

void NewUI_QianDao::CanGetOut(NPCgo_2D*, bool) {
  CanShow();
  ShowME();
  openFrame(false);
}

void NewUI_QianDao::CanShow() {
  if (tmpq != 0) {
    ++tmpq;
    return;
  }
  dayTest();
  ++tmpq;
}

void NewUI_QianDao::DayTestAgain() { dayTest(); }

void NewUI_QianDao::dayTest() {
  bool open = true;
  int L = HuoAllData::ShowQDLevel();
  // Measured on the clock that stored the sign-in, never the device clock against network time.
  // A stamp that cannot be read counts no days: the player keeps the sign-in and loses no cell.
  const std::optional<long long> D = world().service<SignInDay>().days();
  if (L != 0) {
    if (D == 0)
      open = false;
    else if (D >= 2)
      markMissed(*D);
  } else if (D == 0 && HuoAllData::ShowQDData(kCells) == 1) {
    // The seventh cell was signed within the day: the next cycle starts tomorrow.
    open = false;
  }
  CanShows = open;
}

void NewUI_QianDao::markMissed(long long D) {
  // D days since the last sign-in leave D - 1 of them missed; those an earlier test of this run
  // marked for the same sign-in are not marked again.
  long long missed = D - 1 - std::max(0LL, missedFor_ - 1);
  if (missed <= 0) return;
  missedFor_ = D;
  // Past a full cycle every cell is missed at least once and each further seven land where they
  // started: walk one cycle and the remainder.
  if (missed > kCells) missed = kCells + missed % kCells;
  for (long long i = 0; i < missed; ++i) {
    HuoAllData::ChangeQDData(HuoAllData::ShowQDLevel() + 1, -1);
    HuoAllData::ChangeQDLevel();
  }
}

void NewUI_QianDao::ShowME() {
  for (size_t i = 0; i < tmpALLData.size(); ++i) {
    NewUI_QianDaoSen* cell = tmpALLData[i].get();
    if (!cell) continue;
    cell->tmpMeData = signInRow(i);
    cell->ShowME();
  }
}

void NewUI_QianDao::CanAdd(int ID, int AddMoney) { payRewardItem(ID, AddMoney, false); }

void NewUI_QianDao::GoQianDaoListener() {
  int L = HuoAllData::ShowQDLevel();
  SendGameEvent("gt_SignIn", "lev", std::to_string(L));
  panels::buttonSound(BtnAudioType::Normal);
  NewUI_Start* hud = NewUI_Start::Ins;
  if (CanShows) {
    if (const ItemToQD* row = signInRow(static_cast<size_t>(L))) CanAdd(row->items, row->Number);
    HuoAllData::ChangeQDData(L + 1, 1);
    HuoAllData::ChangeQDLevel();
    if (hud)
      if (engine::GameObject* dot = hud->QianDaoHongDian.get()) dot->setActive(false);
    HuoAllData::AddDisTime(StoredTime::format(world().service<NetTime>().stamp()));
    CanShows = false;
    missedFor_ = 0;
  } else {
    if (hud)
      if (engine::GameObject* dot = hud->QianDaoHongDian.get()) dot->setActive(false);
    if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow(kSignedToday);
  }
  ShowME();
}
