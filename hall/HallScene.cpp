#include "hall/HallScene.h"

#include <fmt/format.h>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/config/config_set.h"
#include "engine/assets.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/scene_registry.h"
#include "engine/skeleton.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/DianTiJiao.h"
#include "hall/HallConfig.h"
#include "hall/HallLooks.h"
#include "hall/HallWiring.h"
#include "hall/JInZhanRoom.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/RoomToShouPiao.h"
#include "hall/Room_JianPiao.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// What the summary compares against: the ticket count when the hall was built.
struct HallRun {
  explicit HallRun(engine::World&) {}
  int ticketsAtStart = 0;
};

class Builder {
 public:
  Builder(engine::World& w, const HallLayout& l) : w_(w), l_(l) {}

  GameObject& make(const std::string& name, GameObject* parent, Vec3 at = {}) {
    GameObject& o = w_.createObject(name, parent);
    o.transform().setLocalPosition(at);
    return o;
  }
  GameObject& art(const std::string& name, GameObject* parent, bool active = false) {
    GameObject& o = make(name, parent);
    o.setActive(active);
    return o;
  }
  std::vector<engine::ObjectRef> waypoints(const std::string& name, GameObject* parent, const HallLayout::Points& ps) {
    GameObject& group = make(name, parent);
    std::vector<engine::ObjectRef> out;
    for (size_t i = 0; i < ps.size(); ++i) out.push_back(&make(fmt::format("Waypoint{}", i), &group, ps[i]));
    return out;
  }

  AllRoomMain& build() {
    GameObject& hall = make("Hall", nullptr);
    auto& root = hall.addComponent<AllRoomMain>();
    root.Qing1 = &art("Stage1", &hall);
    root.Qing2 = &art("Stage2", &hall);
    root.Qing3 = &art("Stage3", &hall);
    root.tmpMeShowNPC = &manager(hall);
    root.tmpJinZhan = &security(hall);
    DianTiJiao& car = elevator(hall);
    root.tmpDainTi = &car;
    root.tmpDianTi1 = car.One;
    root.tmpDianTi2 = car.Two;
    root.tmpDianTi3 = car.Three;
    root.tmpDianTi4 = car.Four;
    root.tmpShowPiaoMain = &ticketOffice(hall);
    root.tmpJianPiao = &gate(hall);
    return root;
  }

  NpcGetOutToShow& manager(GameObject& hall) {
    GameObject& o = make("PassengerManager", &hall);
    auto& m = o.addComponent<NpcGetOutToShow>();
    m.tmpPeopleFather = &make("People", &hall);
    m.tmpGetOutDian = &make("Entrance", &hall, l_.entrance);
    m.AllcANgO = waypoints("EntranceWalk", &hall, l_.entranceWaypoints);
    m.tmpGetOutDian2 = &make("TrainArrival", &hall, l_.trainArrival);
    m.AllcANg1 = waypoints("TrainExitWalk", &hall, l_.trainExitWaypoints);
    for (int f = 1; f <= 4; ++f) m.DaijiDian.push_back(&make(fmt::format("ThiefWait{}", f), &o, l_.thiefWait[f - 1]));
    m.GoDian = &make("GiftBoxGo", &o, l_.giftBoxGo);
    m.BickDian = &make("GiftBoxBack", &o, l_.giftBoxBack);
    GameObject& platform = make("Platform", &hall);
    m.Train2 = &art("Train1", &platform);
    m.Train3 = &art("Train2", &platform);
    m.Train4 = &art("Train3", &platform);
    m.Train = m.Train2;
    return m;
  }

  JInZhanRoom& security(GameObject& hall) {
    const auto& s = l_.security;
    GameObject& o = make("Security", &hall);
    auto& room = o.addComponent<JInZhanRoom>();
    auto& data = o.addComponent<AnJianData>();
    data.tmpMe = &room;
    room.tmpMeData = &data;
    GameObject& queue = make("Queue", &o);
    for (size_t i = 0; i < s.queue.size(); ++i) {
      GameObject& spot = make(fmt::format("Spot{}", i), &queue, s.queue[i]);
      auto& d = spot.addComponent<JinZhanDianWei>();
      d.ID = static_cast<int>(i);
      room.tmpALLDian.push_back(&spot);
    }
    GameObject& scanner = make("Scanner", &o, s.scanner);
    scanner.addComponent<JinZhanDianWei>();
    room.AnJianDian = &scanner;
    GameObject& spawn = make("SpawnPoint", &o, s.spawnPoint);
    spawn.addComponent<JinZhanDianWei>();
    room.ChuShengDian = &spawn;
    room.tmpBagDian = &make("BagPickup", &o, s.bagPickup);
    room.tmpNpcV3 = &make("OfficerMark", &o, s.officer);
    room.bag1 = s.beltStart;
    room.bag2 = s.beltEnd;
    room.One = &art("One", &o);
    room.Two = &art("Two", &o);
    room.Three = &art("Three", &o);
    room.Deng1 = &art("Deng1", &o);
    room.Deng2H = &art("Deng2H", &o);
    room.Deng2L = &art("Deng2L", &o);
    room.Deng3h = &art("Deng3h", &o);
    room.Deng3L = &art("Deng3L", &o);
    return room;
  }

  DianTiJiao& elevator(GameObject& hall) {
    const auto& e = l_.elevator;
    GameObject& o = make("Elevator", &hall, e.position);
    auto& car = o.addComponent<DianTiJiao>();
    car.Speed = e.speed;
    car.doorOneShut = e.doorOneShut;
    car.doorTwoShut = e.doorTwoShut;
    car.doorOneOpen = e.doorOneOpen;
    car.doorTwoOpen = e.doorTwoOpen;
    Vec3 stops[4];
    for (int f = 0; f < 4; ++f) stops[f] = e.floors[f].carStop - e.position;
    car.OnePos = stops[0];
    car.TwoPos = stops[1];
    car.ThreePos = stops[2];
    car.FourPos = stops[3];
    GameObject& cab = make("Car", &o, stops[1]);
    car.JiaoZi = &cab;
    car.tmpOneDoor = &make("DoorOne", &cab, {e.doorOneShut, 0, 0});
    car.tmpTwoDoor = &make("DoorTwo", &cab, {e.doorTwoShut, 0, 0});
    engine::Ref<DaiTiMain>* floors[] = {&car.One, &car.Two, &car.Three, &car.Four};
    for (int f = 1; f <= 4; ++f) *floors[f - 1] = &floorHall(hall, e.floors[f - 1]);
    return car;
  }

  DaiTiMain& floorHall(GameObject& hall, const HallLayout::ElevatorFloor& f) {
    GameObject& o = make(fmt::format("Floor{}", f.floor), &hall);
    auto& d = o.addComponent<DaiTiMain>();
    d.tmpMyLouID = f.floor;
    d.Level1 = &art("Level1", &o);
    d.Level2 = &art("Level2", &o);
    d.Level3 = &art("Level3", &o);
    d.tmpmeFathersss = &art("Stage1Extra", &o);
    GameObject& door = make("FloorDoor", &o, f.carStop);
    door.addComponent<engine::SkeletonAnimation>().setSkeleton("ElevatorGate");
    d.ZhaLanMens = &door;
    // The four gate leaves close in front of the car and slide apart to open.
    const float shut[4] = {-0.45f, -0.15f, 0.15f, 0.45f};
    const float open[4] = {-0.95f, -0.75f, 0.75f, 0.95f};
    engine::ObjectRef* leaves[] = {&d.ZhaLanMens2, &d.ZhaLanMens2you, &d.ZhaLanMens3, &d.ZhaLanMens3you};
    Vec3* opens[] = {&d.tmpOne1, &d.tmpOne2, &d.tmpTwo1, &d.tmpTwo2};
    for (int i = 0; i < 4; ++i) {
      *leaves[i] = &make(fmt::format("Leaf{}", i + 1), &o, f.carStop + Vec3{shut[i], 0, -0.05f});
      *opens[i] = f.carStop + Vec3{open[i], 0, -0.05f};
    }
    d.JiaoZiNei = &art("Interior1", &o);
    d.JiaoZiNei2 = &art("Interior2", &o);
    d.JiaoZiNei3 = &art("Interior3", &o);
    d.tmpDeng = &art("Light1", &o);
    d.tmpDeng2 = &art("Light2", &o);
    d.tmpDeng3 = &art("Light3", &o);
    d.XiaDianTiDian = &make("Alight", &o, f.alight);
    d.tmpDianTodIANtIQIna = &make("Approach", &o, f.approach);
    GameObject& waiting = make("Waiting", &o);
    for (size_t i = 0; i < f.waiting.size(); ++i) {
      auto& k = make(fmt::format("Spot{}", i), &waiting, f.waiting[i]).addComponent<KanPlayDian>();
      if (std::find(f.deferredSpots.begin(), f.deferredSpots.end(), static_cast<int>(i)) != f.deferredSpots.end())
        k.teshu = 1;
      d.MeAllCanDian.push_back(&k);
    }
    GameObject& all = make("CatchAll", &o, f.catchAll);
    all.addComponent<KanPlayDian>();
    d.tmpCanAllInNpc = &all;
    GameObject& inCar = make("InCar", &o);
    for (size_t i = 0; i < f.inCar.size(); ++i)
      d.MeAllCanDianInJiaoZi.push_back(&make(fmt::format("Spot{}", i), &inCar, f.inCar[i]).addComponent<KanPlayDian>());
    return d;
  }

  RoomToShouPiao& ticketOffice(GameObject& hall) {
    const auto& t = l_.ticketOffice;
    GameObject& o = make("TicketOffice", &hall);
    auto& room = o.addComponent<RoomToShouPiao>();
    auto& data = o.addComponent<ShouPiaoData>();
    data.tmpME = &room;
    room.tmpMeData = &data;
    room.MyLouID = t.floor;
    room.tmpMeGetOutDian = &make("Exit", &o, t.exit);
    room.CanFlowXinShow = &make("Focus", &o, t.focus);
    room.One = &art("One", &o);
    room.Two = &art("Two", &o);
    room.Three = &art("Three", &o);
    for (int k = 1; k <= 3; ++k) {
      const auto& wl = t.windows[k - 1];
      GameObject& wo = make(fmt::format("Window{}", k), &o, wl.position);
      auto& w = wo.addComponent<CanPlayerToChuangKou>();
      w.tmpMyFather = &room;
      w.MyID = k;
      GameObject& service = make("Service", &wo, wl.service - wl.position);
      auto& point = service.addComponent<GouPaoDian>();
      point.ID = k;
      point.myFather = &room;
      point.TMPmE = &w;
      GameObject& queue = make(fmt::format("Queue{}", k), &o);
      std::vector<engine::Ref<ShouPiaoDian>> spots;
      for (size_t j = 0; j < wl.queue.size(); ++j) {
        auto& s = make(fmt::format("Spot{}", j), &queue, wl.queue[j]).addComponent<ShouPiaoDian>();
        s.MyID = k;
        spots.push_back(&s);
      }
      GameObject& overflow = make(fmt::format("Overflow{}", k), &o, wl.overflow);
      auto& os = overflow.addComponent<ShouPiaoDian>();
      os.MyID = k;
      os.tmpMeFather = &room;
      room.spotsOf(k) = std::move(spots);
      if (k == 1) {
        room.GouPiaoDian1 = &service;
        room.WanNengDian1 = &overflow;
        room.TMPOne = &w;
        room.tmpOneChuangKou = wl.threeWindowPosition;
      } else if (k == 2) {
        room.GouPiaoDian2 = &service;
        room.WanNengDian2 = &overflow;
        room.TMPOne2 = &w;
        room.tmpOneChuangKou2 = wl.threeWindowPosition;
      } else {
        room.GouPiaoDian3 = &service;
        room.WanNengDian3 = &overflow;
        room.TMPOne3 = &w;
      }
    }
    room.NpcOne1 = t.clerkOne;
    room.NpcOne2 = t.clerkOneThree;
    room.NpcTwo1 = t.clerkTwo;
    room.NpcTwo2 = t.clerkTwoThree;
    room.NpcThree1 = t.clerkThree;
    return room;
  }

  Room_JianPiao& gate(GameObject& hall) {
    const auto& g = l_.gate;
    GameObject& o = make("Gate", &hall);
    auto& room = o.addComponent<Room_JianPiao>();
    room.tmpJinZhan = &make("Entry", &o, g.entry);
    GameObject& passage = make("Passage", &o, g.passage);
    auto& chu = passage.addComponent<JianPiaoDianChu>();
    chu.tmpMyFather = &room;
    room.tmpMEchu = &chu;
    room.tmpChuZhan = &passage;
    GameObject& queue = make("Queue", &o);
    for (size_t i = 0; i < g.queue.size(); ++i)
      room.tmpAllJinZhanDian.push_back(&make(fmt::format("Spot{}", i), &queue, g.queue[i]).addComponent<JinZHanDian>());
    room.WanNengDian1 = &make("Overflow", &o, g.overflow);
    room.GetOutDIan = waypoints("ExitWalk", &o, g.exit);
    room.NpcOne1 = g.attendant;
    room.CanGoPlaying = &make("TicketIcon", &o, g.icon);
    room.LEVE1 = &art("Stage1", &o);
    room.LEVE2 = &art("Stage2", &o);
    room.LEVE3 = &art("Stage3", &o);
    room.ThreeDoor1 = &make("ThreeDoor1", &o, g.stage3DoorOne + Vec3{0, 3, 0});
    room.ThreeDoor2 = &make("ThreeDoor2", &o, g.stage3DoorTwo + Vec3{0, 3, 0});
    room.DoorOnePos = g.stage3DoorOne;
    room.DoorTwoPos = g.stage3DoorTwo;
    engine::ObjectRef* doors[] = {&room.MyDoor, &room.MyDoor2, &room.MyDoor3};
    for (int s = 1; s <= 3; ++s) {
      GameObject& d = make(fmt::format("Door{}", s), &o, g.passage);
      d.addComponent<engine::SkeletonAnimation>().setSkeleton("TicketGateDoor");
      *doors[s - 1] = &d;
    }
    return room;
  }

 private:
  engine::World& w_;
  const HallLayout& l_;
};

}  // namespace

namespace {
// The configuration assets the hall cannot run without: its tuning, the security and ticket
// office rows, the progression rows that cap the passengers, the ad rows, and the passengers.
constexpr std::string_view kHallNeeds[] = {"Release/DataToAll", "Release/AnJian", "Release/ShowPiao",
                                           "Release/GKJinDu", "Release/ToGuangGao", config::kNpcAssetPath};

void checkRootConfig(const GameMain& root) {
  for (std::string_view path : kHallNeeds)
    if (auto it = root.configFailures.find(path); it != root.configFailures.end())
      throw config::ConfigError(fmt::format("the hall needs {}, which did not load: {}", path, it->second));
  if (!root.tmpNPCConfig)
    throw config::ConfigError(fmt::format("the hall needs {}, which is missing", config::kNpcAssetPath));
  if (root.tmpNPCConfig->tmpALLNpcToChangKe.empty())
    throw config::ConfigError(fmt::format("{}: tmpALLNpcToChangKe: the passenger template list is empty, so no "
                                          "passenger would ever come",
                                          config::kNpcAssetPath));
}
}  // namespace

AllRoomMain& buildHallScene(engine::World& world, const HallLayout* layout) {
  engine::Assets* assets = world.assets();
  HallConfig& cfg = world.service<HallConfig>();
  const bool rootHasTables = GameMain::Ins && GameMain::Ins->configLoaded;
  if (rootHasTables) checkRootConfig(*GameMain::Ins);
  if (!rootHasTables && !cfg.external && !cfg.loaded) {
    if (!assets) throw engine::AssetError("the hall needs the world's assets to load its configuration");
    cfg.set = config::loadConfigSet(*assets);
    cfg.loaded = true;
  }
  HallLayout loaded;
  if (!layout) {
    if (!assets) throw engine::AssetError("the hall needs the world's assets to load its layout");
    loaded = loadHallLayout(*assets);
    layout = &loaded;
  }
  world.service<HallRun>().ticketsAtStart = HuoAllData::ShowChePiao();
  world.beginCreationBatch();
  AllRoomMain& root = Builder(world, *layout).build();
  dressHall(root.gameObject(), *layout);
  world.endCreationBatch();
  checkHallWiring(root);
  return root;
}

std::string hallSummary(engine::World& world) {
  AllRoomMain* root = AllRoomMain::ins;
  NpcGetOutToShow* m = root ? root->tmpMeShowNPC.get() : nullptr;
  Room_JianPiao* gate = root ? root->tmpJianPiao.get() : nullptr;
  int tickets = HuoAllData::ShowChePiao();
  HallRun* run = world.findService<HallRun>();
  return fmt::format("hall: {} passengers served, {} tickets gained ({} in all), {} in the hall",
                     gate ? gate->passes : 0, run ? tickets - run->ticketsAtStart : 0, tickets,
                     m ? m->AllNpc.size() : 0);
}
