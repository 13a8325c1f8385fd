/*
 * Walks from the hall's root through its parts and gathers a name for each needed handle that was
 * never set. A part's own fields are read only once its handle proves live, so an absent part
 * gives one entry and nothing behind it is touched. The entries collect in one Check in the order
 * of the tests. They are joined into a single error line, which is logged once per world, while
 * the full list goes back to the caller each time.
 */
#include "hall/HallWiring.h"

#include <set>
#include <string_view>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/DianTiJiao.h"
#include "hall/JInZhanRoom.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/RoomToShouPiao.h"
#include "hall/Room_JianPiao.h"

namespace {

// The reports made in a world, so a hall built again says nothing new.
struct WiringReports {
  explicit WiringReports(engine::World&) {}
  std::set<std::string> made;
};

class Check {
 public:
  // Never set: wired wrong. Set and gone: silent.
  template <class Handle>
  bool need(const Handle& h, const engine::Component& owner, std::string_view field, std::string_view what) {
    // A null id means the handle was never assigned. A handle with an id whose object is gone also
    // gives false, but adds no entry, so callers skip its fields in both cases.
    if (!h.id().isNull()) return static_cast<bool>(h);
    missing(owner, field, what);
    return false;
  }
  // One entry stands for the whole list: with two of three spots unset, found still grows by one,
  // because the loop stops at the first unset handle.
  template <class Handle>
  void needSome(const std::vector<Handle>& list, const engine::Component& owner, std::string_view field,
                std::string_view what) {
    if (list.empty()) missing(owner, field, what);
    for (const Handle& h : list)
      if (h.id().isNull()) {
        missing(owner, field, what);
        return;
      }
  }
  void missing(const engine::Component& owner, std::string_view field, std::string_view what) {
    found.push_back(fmt::format("{}.{} ({})", owner.gameObject().name(), field, what));
  }
  std::vector<std::string> found;
};

void checkElevator(Check& c, const DianTiJiao& car) {
  c.need(car.JiaoZi, car, "JiaoZi", "the elevator car");
  const engine::Ref<DaiTiMain>* floors[] = {&car.One, &car.Two, &car.Three, &car.Four};
  const char* names[] = {"One", "Two", "Three", "Four"};
  for (int f = 1; f <= 4; ++f) {
    // A floor without a hall is skipped rather than ending the check, so with floor 2 unset the
    // spots of floors 3 and 4 are still tested.
    if (!c.need(*floors[f - 1], car, names[f - 1], fmt::format("the elevator hall of floor {}", f))) continue;
    const DaiTiMain* hall = floors[f - 1]->get();
    c.need(hall->XiaDianTiDian, *hall, "XiaDianTiDian", "the alighting spot");
    c.needSome(hall->MeAllCanDian, *hall, "MeAllCanDian", "the waiting spots");
    c.needSome(hall->MeAllCanDianInJiaoZi, *hall, "MeAllCanDianInJiaoZi", "the spots inside the car");
    // Floor 1 alone needs this point: NPCgo_2D::AnJianGoNext sends a passenger there from the bag
    // pickup.
    if (f == 1) c.need(hall->tmpDianTodIANtIQIna, *hall, "tmpDianTodIANtIQIna", "the approach point after security");
  }
}

}  // namespace

std::vector<std::string> checkHallWiring(const AllRoomMain& root) {
  Check c;
  if (const NpcGetOutToShow* m = c.need(root.tmpMeShowNPC, root, "tmpMeShowNPC", "the passenger manager")
                                     ? root.tmpMeShowNPC.get()
                                     : nullptr) {
    c.need(m->tmpPeopleFather, *m, "tmpPeopleFather", "the people's parent");
    c.need(m->tmpGetOutDian, *m, "tmpGetOutDian", "the entrance");
    c.needSome(m->AllcANgO, *m, "AllcANgO", "the entrance waypoints");
    c.need(m->GoDian, *m, "GoDian", "the gift-box visitor's upper spot");
    c.need(m->BickDian, *m, "BickDian", "the gift-box visitor's lower spot");
    // The thief's spot is looked up as floor minus one, so floor 4 needs index 3. A shorter list
    // gets one entry and its elements are not looked at.
    if (m->DaijiDian.size() < 4) c.missing(*m, "DaijiDian", "the thief's waiting spot of each of the four floors");
    else c.needSome(m->DaijiDian, *m, "DaijiDian", "the thief's waiting spot of each of the four floors");
  }
  if (c.need(root.tmpJinZhan, root, "tmpJinZhan", "the security check")) {
    const JInZhanRoom& s = *root.tmpJinZhan.get();
    c.needSome(s.tmpALLDian, s, "tmpALLDian", "the security queue spots");
    c.need(s.AnJianDian, s, "AnJianDian", "the scanner spot");
    c.need(s.tmpBagDian, s, "tmpBagDian", "the bag pickup spot");
  }
  if (c.need(root.tmpDainTi, root, "tmpDainTi", "the elevator")) checkElevator(c, *root.tmpDainTi.get());
  if (c.need(root.tmpShowPiaoMain, root, "tmpShowPiaoMain", "the ticket office")) {
    const RoomToShouPiao& o = *root.tmpShowPiaoMain.get();
    c.need(o.tmpMeGetOutDian, o, "tmpMeGetOutDian", "the ticket office's exit spot");
    c.need(o.TMPOne, o, "TMPOne", "the first ticket window");
  }
  if (c.need(root.tmpJianPiao, root, "tmpJianPiao", "the ticket gate")) {
    const Room_JianPiao& g = *root.tmpJianPiao.get();
    c.need(g.tmpJinZhan, g, "tmpJinZhan", "the gate entry");
    c.need(g.tmpChuZhan, g, "tmpChuZhan", "the gate passage");
    c.need(g.tmpMEchu, g, "tmpMEchu", "the gate passage's turnstile");
    c.needSome(g.tmpAllJinZhanDian, g, "tmpAllJinZhanDian", "the gate queue spots");
    c.needSome(g.GetOutDIan, g, "GetOutDIan", "the exit waypoints");
  }
  if (!c.found.empty()) {
    std::string report = "hall: the scene is wired wrong; missing: ";
    for (size_t i = 0; i < c.found.size(); ++i) report += (i ? ", " : "") + c.found[i];
    auto& reports = root.world().service<WiringReports>();
    // The whole text is the key: the same gaps found again log nothing, while a different set of
    // gaps makes a new text and is logged.
    if (reports.made.insert(report).second) engine::log::error(report);
  }
  return c.found;
}
