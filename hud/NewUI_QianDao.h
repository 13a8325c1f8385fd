#pragma once
// The seven-day sign-in pop-up (pop-up 3), on the pop-up frame. Once a day the player signs the
// next of seven cells and is paid its row of the sign-in table ("Release/QDB", row k for the
// (k + 1)-th cell); each whole day that passes unsigned marks the next cell missed; after the
// seventh cell a new cycle of seven begins.
//
// The day test runs once per launch (later calls only count), and again when the sign-in day
// turns while the game runs (`DayTestAgain`, core/SignInDay.h): with cells passed L > 0 it takes
// the whole days D between the last sign-in time and now (network time, else the local clock;
// either direction): under a day closed, one day open, D >= 2 days open with D - 1 cells marked
// missed (running into the next cycles), less those an earlier test of the run marked since the
// same sign-in. A long absence writes no more than a cycle and a little: D - 1 missed cells beyond
// seven land on the same cell and leave every cell missed, so only the remainder past a full
// cycle is walked. A last sign-in time that cannot be read leaves the sign-in open and marks
// nothing missed. At L = 0 a new cycle is open, except on the same day as the signing of the
// seventh cell that ended the last one: the new cycle begins the next day.
//
// Template fields besides the frame's: "GoQianDao" (ref to a Button), "tmpALLData" (list of refs
// to the seven cells, in day order).
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "panels/TanChuangFrame.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct ItemToQD;

// One day cell. Template fields: "ID" (1 to 7), "TmpHand" (Image), "MeNumber" (Text), "toShow",
// "TocLOSE", "tmpWeiQianDao", "TeXiao" (refs).
class NewUI_QianDaoSen : public engine::Component {
 public:
  int ID = 0;
  engine::Ref<engine::Image> TmpHand;
  engine::Ref<engine::Text> MeNumber;
  engine::ObjectRef toShow, TocLOSE, tmpWeiQianDao, TeXiao;
  int IDToWei = 0;
  const ItemToQD* tmpMeData = nullptr;

  void ShowME();

 protected:
  void readFields(const engine::TemplateFields& f) override;
};

class NewUI_QianDao : public TanChuangFrame {
 public:
  static constexpr const char* kSignedToday = "今日已签到";

  engine::Ref<engine::Button> GoQianDao;
  std::vector<engine::Ref<NewUI_QianDaoSen>> tmpALLData;
  bool CanShows = false;
  int tmpq = 0;

  void CanGetOut(NPCgo_2D* passenger, bool flag) override;
  void CanShow();
  // The day test, for the HUD's red dot: whether a sign-in is open.
  bool due();
  // The day test once more, for a sign-in day that turned since the last one.
  void DayTestAgain();
  void ShowME();
  void GoQianDaoListener();
  void CanAdd(int ID, int AddMoney);

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void bindButtons() override;
  void setButtonsLive(bool live) override;

 private:
  void dayTest();
  void markMissed(long long days);
  long long missedFor_ = 0;  // the days since the last sign-in whose missed cells are marked
};
