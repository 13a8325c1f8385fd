/*
 * Turns a hall layout into a tree of live objects and links their components to one another.
 * buildHallScene settles the configuration first and the layout second, notes the starting ticket
 * and gold counts, then has the Builder make the rooms inside one creation batch. Camera, staff
 * preview and dressing join the same batch, and the wiring check runs once it has closed. Inside
 * the Builder the order matters too, because the platform step takes over objects that the
 * passenger manager's step made. hallSummary later sets the current counts against the noted ones.
 */
#include "hall/HallScene.h"

#include <fmt/format.h>

#include "core/Bage.h"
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
#include "hall/HallContext.h"
#include "hall/HallLooks.h"
#include "hall/HallWiring.h"
#include "hall/JInZhanRoom.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/RoomToShouPiao.h"
#include "hall/Room_JianPiao.h"
#include "engine/camera.h"
#include "engine/render/look.h"
#include "hall/ATMData.h"
#include "hall/CameraCanGo.h"
#include "hall/DianJIMain.h"
#include "hall/OutMoney.h"
#include "hall/RoomToChuZhan.h"
#include "hall/Shops.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// What the summary compares against: the ticket and gold counts when the hall was built.
struct HallRun {
  explicit HallRun(engine::World&) {}
  int ticketsAtStart = 0;
  int goldAtStart = 0;
};

// The ten digit sprites of the hall's number displays.
std::vector<std::string> digitSprites(const char* set) {
  std::vector<std::string> out;
  // The index is the digit itself, so entry 7 of the set "AtmNumber" is "AtmNumber_7".
  for (int d = 0; d < 10; ++d) out.push_back(fmt::format("{}_{}", set, d));
  return out;
}

// Keeps references to the world and the layout, so both must outlive it; buildHallScene uses it as
// a temporary within one expression. Each part function makes a subtree and returns its main
// component, which build() stores in the hall root.
class Builder {
 public:
  Builder(engine::World& w, const HallLayout& l) : w_(w), l_(l) {}

  // The position is local to the parent. A hall point can be passed unchanged only when the parent
  // sits at the origin; under a parent placed elsewhere, such as a shop, use at() or subtract the
  // parent's position first.
  GameObject& make(const std::string& name, GameObject* parent, Vec3 at = {}) {
    GameObject& o = w_.createObject(name, parent);
    o.transform().setLocalPosition(at);
    return o;
  }
  // Makes a node for one stage, level or light. No caller here passes true for active, so each one
  // starts hidden until game code switches it on.
  GameObject& art(const std::string& name, GameObject* parent, bool active = false) {
    GameObject& o = make(name, parent);
    o.setActive(active);
    return o;
  }
  // The result keeps the layout's order, which is the walking order. An empty list gives an empty
  // result, though the group object is still made.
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
    // The four floor references are filled inside elevator(), so they can be copied to the root
    // only after it has returned.
    root.tmpDianTi1 = car.One;
    root.tmpDianTi2 = car.Two;
    root.tmpDianTi3 = car.Three;
    root.tmpDianTi4 = car.Four;
    root.tmpShowPiaoMain = &ticketOffice(hall);
    root.tmpJianPiao = &gate(hall);
    for (const HallLayout::Shop& s : l_.shops) {
      ShopRoom& room = shop(hall, s);
      room.MyID = s.id;
      // The slot is chosen by the traits of the room that was really made, not by the layout's
      // kind string. A second shop of the same kind would take over the slot of the first.
      switch (room.traits().kind) {
        case AllRoomToBuy::RoomToKFCmain: root.tmpKfcMain = &room; break;
        case AllRoomToBuy::RoomToCoffeeMain: root.tmpCoffeeMain = &room; break;
        case AllRoomToBuy::RoomToTeChanDian: root.tmpTeChanDinMain = &room; break;
        case AllRoomToBuy::RoomToChaPuMain: root.tmpShowChaPu = &room; break;
        case AllRoomToBuy::RoomToXiaoMaiDian: root.tmpShowXiaoMaiDian = &room; break;
        default: break;
      }
    }
    root.tmpATM = &atm(hall);
    // Must come after manager(): the trains and the Platform object they hang under are made
    // there.
    root.tmpChuZhan = &platform(*root.tmpMeShowNPC.get());
    // These three areas have fixed sizes, unlike those of the shops and the ATM, which come from
    // the layout. A box 2 high centred 0.8 above the scanner point reaches from 0.2 below that
    // point to 1.8 above it.
    tapArea(root.tmpJinZhan->gameObject(), AllDFianji::安检, {l_.security.scanner + Vec3{0, 0.8f, 0}, {2.4f, 2.0f, 0.2f}});
    tapArea(root.tmpShowPiaoMain->gameObject(), AllDFianji::购票厅, {l_.ticketOffice.position + Vec3{0, 0.9f, 0}, {4.0f, 2.0f, 0.2f}});
    tapArea(root.tmpJianPiao->gameObject(), AllDFianji::检票厅, {l_.gate.position + Vec3{0, 0.9f, 0}, {3.0f, 2.0f, 0.2f}});
    return root;
  }

  // Gives an object its placeholder look.
  static GameObject& looked(GameObject& o, const char* look) {
    o.addComponent<engine::Look>().setLook(look);
    return o;
  }

  // A child of `parent` that a tap can hit; the area is in hall coordinates.
  GameObject& tapArea(GameObject& parent, AllDFianji id, const HallLayout::TapArea& area) {
    GameObject& o = w_.createObject("Tap", &parent);
    // Sets the world position, not the local one, because a shop or the ATM has an offset of its
    // own. With a shop at x 10, a centre of x 11 used as a local position would land at 21.
    o.transform().setPosition(area.center);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = area.size;
    o.addComponent<DianJIMain>().tmpMetTag = id;
    return o;
  }

  // A child placed at a hall point.
  GameObject& at(const std::string& name, GameObject& parent, Vec3 hallPoint) {
    GameObject& o = w_.createObject(name, &parent);
    o.transform().setPosition(hallPoint);
    return o;
  }

  // Makes the room, its data and its counter, and links them to each other. It also leaves in
  // spotMaker_ a function that adds this kind's Spot component, which shop() uses straight
  // afterwards; finish one shop's spots before calling this for the next.
  template <class Room, class Data, class Spot, class Counter>
  ShopRoom& shopOf(GameObject& o) {
    auto& room = o.addComponent<Room>();
    auto& data = o.addComponent<Data>();
    data.tmpMeRoom = &room;
    room.tmpMyData = &data;
    GameObject& counter = w_.createObject("Counter", &o);
    auto& c = counter.addComponent<Counter>();
    c.tmpMyFather = &room;
    room.tmpGouMai = &c;
    spotMaker_ = [](GameObject& spot) -> ShopSpot& { return spot.addComponent<Spot>(); };
    return room;
  }

  ShopRoom& shop(GameObject& hall, const HallLayout::Shop& s) {
    GameObject& o = make(std::string("Shop") + s.kind, &hall, s.position);
    // The name picks a traits object, and the address of that object picks the set of component
    // types. A name that matches none of the first four gets the RoomToXiaoMaiDian set.
    const ShopTraits* t = hall::shopTraitsByName(s.kind);
    ShopRoom* made = nullptr;
    if (t == &hall::kKFCTraits) made = &shopOf<RoomToKFCmain, KFCAllData, KFCDian, KFCGoBuy>(o);
    else if (t == &hall::kCoffeeTraits) made = &shopOf<RoomToCoffeeMain, CoffeeAllData, CoffeeDian, CoffeeGoBuy>(o);
    else if (t == &hall::kTeChanTraits) made = &shopOf<RoomToTeChanMain, TeChanAllData, TeChanDian, TeChanGoBuy>(o);
    else if (t == &hall::kChaPuTraits) made = &shopOf<RoomToChaPumain, ChaPuAllData, ChaPuDian, ChaPuGoBuy>(o);
    else made = &shopOf<RoomToXiaoMaiDian, XMDAllData, XMDDian, XMDGoBuy>(o);
    ShopRoom& room = *made;
    room.MyLouID = s.floor;
    // The counter was made as a child of the shop without a place, so it is moved to its hall
    // point here. The per-tier points further down are stored as offsets instead.
    room.tmpGouMai->transform().setPosition(s.counter);
    GameObject& queue = make("Queue", &o);
    for (size_t i = 0; i < s.queue.size(); ++i) {
      GameObject& spot = at(fmt::format("Spot{}", i), queue, s.queue[i]);
      spotMaker_(spot);
      room.AllDian.push_back(&spot);
    }
    GameObject& overflow = at("Overflow", o, s.overflow);
    // The overflow place carries the same Spot component as the queue but stays out of AllDian, so
    // a walk over the queue does not meet it.
    spotMaker_(overflow);
    room.ALLDian = &overflow;
    room.Chuzhan = &at("Exit", o, s.exit);
    if (room.traits().snack) room.tmpGouMai3s = &at("CounterWay", o, s.secondCounter);
    // Tier counters and clerk places are kept relative to the shop, the space in which its direct
    // children are placed. A shop at x 10 with a tier counter at x 12 stores 2.
    const Vec3 base = s.position;
    // Two tiers fill tmpOne and tmpTwo, three fill the OneGouMai fields, and any other count
    // leaves both sets at their defaults.
    if (s.counterTiers.size() == 2) {
      room.tmpOne = s.counterTiers[0] - base;
      room.tmpTwo = s.counterTiers[1] - base;
    } else if (s.counterTiers.size() == 3) {
      room.OneGouMai = s.counterTiers[0] - base;
      room.OneGouMai2 = s.counterTiers[1] - base;
      room.OneGouMai3 = s.counterTiers[2] - base;
    }
    room.NpcPosOne = s.clerk[0] - base;
    room.NpcPosOne2 = s.clerk[1] - base;
    room.NpcPosOne3 = s.clerk[2] - base;
    GameObject& unbuilt = looked(art("Level0", &o), "shopTier0");
    room.level0 = &unbuilt;
    room.Level1 = &looked(art("Level1", &o), "shopTier1");
    room.Level2 = &looked(art("Level2", &o), "shopTier2");
    room.Level3 = &looked(art("Level3", &o), "shopTier3");
    // The build price sits inside the unbuilt look, which hides it with itself.
    GameObject& price = at("BuildPrice", unbuilt, s.price);
    auto& digits = price.addComponent<ShowNumberToRoom>();
    digits.Number = digitSprites("RoomNumber");
    for (int i = 0; i < s.priceDigits; ++i) {
      // The slots run to the right from the price point in steps of 0.28, so Digit3 sits at 0.84.
      // They are pushed in that order, which makes index 0 the leftmost, and each starts hidden.
      GameObject& slot = looked(make(fmt::format("Digit{}", i), &price, {0.28f * static_cast<float>(i), 0, 0}), "digit");
      slot.addComponent<DigitSprite>();
      slot.setActive(false);
      digits.One.push_back(&slot);
    }
    room.tmpMeNumberShow = &digits;
    // The four signs share the marker point and would cover one another if shown together, so each
    // starts hidden.
    auto sign = [&](const char* name, const char* label) {
      GameObject& g = looked(at(name, o, s.marker), "shopSign");
      g.getComponent<engine::Look>()->setLabel(label);
      g.setActive(false);
      return engine::ObjectRef(&g);
    };
    room.ShowIng = sign("Fitting", "装修中");
    room.ShowIng2 = sign("ForSale", "可开店");
    room.tmpShowNoPeoPle = sign("NoStaff", "招店员");
    room.TeXiao = sign("Effect", "升级!");
    tapArea(o, room.traits().tapId, s.tap);
    return room;
  }

  ATMData& atm(GameObject& hall) {
    const auto& a = l_.atm;
    GameObject& o = make("ATM", &hall, a.position);
    auto& data = o.addComponent<ATMData>();
    data.One = &looked(art("One", &o), "atm1");
    data.Two = &looked(art("Two", &o), "atm2");
    data.Three = &looked(art("Three", &o), "atm3");
    GameObject& display = at("Display", o, a.display);
    auto& show = display.addComponent<AtmShowData>();
    show.Number = digitSprites("AtmNumber");
    for (int i = 0; i < a.digits; ++i) {
      GameObject& slot = looked(make(fmt::format("Digit{}", i), &display, {0.28f * static_cast<float>(i), 0, 0}), "digit");
      slot.addComponent<atmDiandian>();
      slot.addComponent<DigitSprite>();
      slot.setActive(false);
      show.One.push_back(&slot);
    }
    // The suffix takes the place after the last digit slot: with 4 digits that is 0.28 * 4 = 1.12.
    // Unlike the slots it is not switched off here.
    show.five = &looked(make("TenThousands", &display, {0.28f * static_cast<float>(a.digits), 0, 0}), "atmSuffix");
    data.tmpShow = &show;
    // Two separate boxes hang under the same object, and only their tags tell a tap on the machine
    // from a tap on the cash-out.
    tapArea(o, AllDFianji::ATM, a.body);
    tapArea(o, AllDFianji::ATM弹窗, a.cashOut);
    return data;
  }

  RoomToChuZhan& platform(NpcGetOutToShow& m) {
    const auto& p = l_.platform;
    // The room component goes onto the object that already holds the trains, not onto a new one.
    // The argument must therefore be the manager that manager() built, with its train fields
    // filled.
    GameObject& o = *m.Train2->parent();
    o.transform().setPosition(p.position);
    auto& room = o.addComponent<RoomToChuZhan>();
    // Both points are local to the platform, and so are the positions of the trains beneath it, so
    // they are stored without conversion.
    m.One = p.trainAway;
    m.Two = p.trainAt;
    for (engine::ObjectRef* t : {&m.Train2, &m.Train3, &m.Train4}) (*t)->transform().setLocalPosition(p.trainAway);
    room.Leve11 = &art("Stage1", &o);
    // The doors start in their shut places. The open places are stored as plain points in the same
    // space, because the stage nodes sit at the platform's own origin; moving a stage node would
    // shift the doors away from them.
    room.OndDoor = &looked(make("Door1", room.Leve11.get(), p.doorsShut1[0]), "platformDoor");
    room.TwoDoor = &looked(make("Door2", room.Leve11.get(), p.doorsShut1[1]), "platformDoor");
    room.OneDoor1 = p.doorsOpen1[0];
    room.TwoDoor1 = p.doorsOpen1[1];
    room.Level2 = &art("Stage2", &o);
    room.OndDoor2 = &looked(make("Door1", room.Level2.get(), p.doorsShut2[0]), "platformDoor");
    room.TwoDoor2 = &looked(make("Door2", room.Level2.get(), p.doorsShut2[1]), "platformDoor");
    room.OneDoor2s = p.doorsOpen2[0];
    room.TwoDoor2s = p.doorsOpen2[1];
    room.Level3 = &art("Stage3", &o);
    // Lets one loop fill four separately named fields, so the order here decides which door each
    // field gets. These doors store no open place; they carry a skeleton animation instead.
    engine::ObjectRef* doors3[] = {&room.OndDoor3, &room.TwoDoor3, &room.ThreeDoor3, &room.FourDoor3};
    for (int i = 0; i < 4; ++i) {
      GameObject& d = looked(make(fmt::format("Door{}", i + 1), room.Level3.get(), p.doors3[i]), "platformDoor");
      d.addComponent<engine::SkeletonAnimation>().setSkeleton("PlatformDoor");
      *doors3[i] = &d;
    }
    return room;
  }

  NpcGetOutToShow& manager(GameObject& hall) {
    GameObject& o = make("PassengerManager", &hall);
    auto& m = o.addComponent<NpcGetOutToShow>();
    m.tmpPeopleFather = &make("People", &hall);
    m.tmpGetOutDian = &make("Entrance", &hall, l_.entrance);
    m.AllcANgO = waypoints("EntranceWalk", &hall, l_.entranceWaypoints);
    m.tmpGetOutDian2 = &make("TrainArrival", &hall, l_.trainArrival);
    m.AllcANg1 = waypoints("TrainExitWalk", &hall, l_.trainExitWaypoints);
    // Pushed in floor order, so the index is floor - 1: the spot for floor 3 is entry 2.
    for (int f = 1; f <= 4; ++f) m.DaijiDian.push_back(&make(fmt::format("ThiefWait{}", f), &o, l_.thiefWait[f - 1]));
    m.GoDian = &make("GiftBoxGo", &o, l_.giftBoxGo);
    m.BickDian = &make("GiftBoxBack", &o, l_.giftBoxBack);
    // The trains need their parent now, so the Platform object is made here; platform() finds it
    // again through Train2's parent and adds the room to it.
    GameObject& platform = make("Platform", &hall, l_.platform.position);
    // The fields are numbered one higher than the objects: Train2 holds the object named "Train1".
    // Train, the current one, starts as the first of them.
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
    // Room and data refer to each other, so both components must exist before either link is set.
    data.tmpMe = &room;
    room.tmpMeData = &data;
    GameObject& queue = make("Queue", &o);
    for (size_t i = 0; i < s.queue.size(); ++i) {
      GameObject& spot = make(fmt::format("Spot{}", i), &queue, s.queue[i]);
      auto& d = spot.addComponent<JinZhanDianWei>();
      // The ID is the place in the queue, counted from 0 at the front, and equals the spot's index
      // in tmpALLDian.
      d.ID = static_cast<int>(i);
      room.tmpALLDian.push_back(&spot);
    }
    // The scanner and the spawn point carry the same component as the queue spots, but they get no
    // ID and stay out of tmpALLDian, so they are reached only through their own fields.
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
    // The car moves as a child of the elevator, so its stops are offsets from the elevator's
    // position: a stop at y 6 with the elevator at y 2 is stored as 4.
    Vec3 stops[4];
    for (int f = 0; f < 4; ++f) stops[f] = e.floors[f].carStop - e.position;
    car.OnePos = stops[0];
    car.TwoPos = stops[1];
    car.ThreePos = stops[2];
    car.FourPos = stops[3];
    // The car starts at the stop of floor 2, which is index 1. Its two doors are children of the
    // car and travel with it, starting shut.
    GameObject& cab = make("Car", &o, stops[1]);
    car.JiaoZi = &cab;
    car.tmpOneDoor = &make("DoorOne", &cab, {e.doorOneShut, 0, 0});
    car.tmpTwoDoor = &make("DoorTwo", &cab, {e.doorTwoShut, 0, 0});
    engine::Ref<DaiTiMain>* floors[] = {&car.One, &car.Two, &car.Three, &car.Four};
    // Each floor's objects hang under the hall and not under the elevator, so floorHall() can use
    // the layout's points as they are.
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
    // Leaves, open places and both offset tables are matched by index, so their orders must agree.
    // Leaf 1 slides from -0.45 to -0.95 and leaf 2 from -0.15 to -0.75; the right side mirrors
    // this, which leaves a gap from -0.75 to 0.75 between the inner leaves.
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
      // The deferred indexes count from 0 into the waiting list: 0 and 3 mark the first and the
      // fourth spot. An index past the end marks nothing.
      if (std::find(f.deferredSpots.begin(), f.deferredSpots.end(), static_cast<int>(i)) != f.deferredSpots.end())
        k.teshu = 1;
      d.MeAllCanDian.push_back(&k);
    }
    // Kept apart from MeAllCanDian, so it is never handed out as one of the ordered waiting spots.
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
    // Windows are numbered from 1, and that number goes onto the window, its service point, its
    // queue spots and its overflow. Only the layout's array counts from 0, hence k - 1.
    for (int k = 1; k <= 3; ++k) {
      const auto& wl = t.windows[k - 1];
      GameObject& wo = make(fmt::format("Window{}", k), &o, wl.position);
      auto& w = wo.addComponent<CanPlayerToChuangKou>();
      w.tmpMyFather = &room;
      w.MyID = k;
      // The service point is a child of the window, so it is stored as an offset and moves along
      // if the window is moved. The queue and the overflow hang under the office and would stay
      // where they are.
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
      // The spots are gathered in a local list and then moved into the room's own list for this
      // window, which spotsOf() returns by reference.
      room.spotsOf(k) = std::move(spots);
      // Windows 1 and 2 also store a second place, for the arrangement with three windows; window
      // 3 keeps just the one it is built at.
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
    // One object serves two fields: tmpChuZhan refers to it as a place, and tmpMEchu to the
    // component on it that leads back to the room.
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
    // Both doors start 3 units above the places kept in DoorOnePos and DoorTwoPos: a place at y 1
    // puts the door at y 4. The stored places are the undisplaced layout points.
    room.ThreeDoor1 = &make("ThreeDoor1", &o, g.stage3DoorOne + Vec3{0, 3, 0});
    room.ThreeDoor2 = &make("ThreeDoor2", &o, g.stage3DoorTwo + Vec3{0, 3, 0});
    room.DoorOnePos = g.stage3DoorOne;
    room.DoorTwoPos = g.stage3DoorTwo;
    engine::ObjectRef* doors[] = {&room.MyDoor, &room.MyDoor2, &room.MyDoor3};
    // The three doors stand at the same passage point, and the order of the array ties door 1 to
    // MyDoor, door 2 to MyDoor2 and door 3 to MyDoor3.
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
  // Belongs to the shop being built and is replaced by the next shopOf() call. It is empty until
  // the first one, and calling it then would throw.
  std::function<ShopSpot&(GameObject&)> spotMaker_;
};

// The hall camera: the scene's (the composition root's first camera) or, without a scene, one
// of the hall's own; placed and bounded by the layout.
void setUpCamera(engine::World& world, const HallLayout& l) {
  GameObject* o = GameMain::Ins ? GameMain::Ins->One.get() : nullptr;
  if (!o) {
    o = &world.createObject("HallCamera");
    o->setTag("MainCamera");
  }
  // Components already on the object are reused and added only when absent, so setting up a second
  // hall on the same camera does not stack them.
  auto* cam = o->getComponent<engine::Camera>();
  if (!cam) cam = &o->addComponent<engine::Camera>();
  cam->orthographic = true;
  // The camera's size and the controller's distance below take the same layout value, so the first
  // view agrees with the zoom the controller believes it has.
  cam->orthographicSize = l.camera.distance;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 100;
  o->transform().setLocalEulerAngles({0, 0, 0});
  o->transform().setPosition(l.camera.start);
  auto* c = o->getComponent<CameraCanGo>();
  if (!c) c = &o->addComponent<CameraCanGo>();
  const auto& tuning = hall::config().tmpALLDataTOConfig;
  c->origin = l.camera.origin;
  c->distance = l.camera.distance;
  c->minDistance = l.camera.minDistance;
  c->maxDistance = l.camera.maxDistance;
  c->xMin = l.camera.xMin;
  c->xMax = l.camera.xMax;
  c->yMin = l.camera.yMin;
  c->yMax = l.camera.yMax;
  c->xMinL = l.camera.xMinL;
  c->xMaxL = l.camera.xMaxL;
  c->yMinL = l.camera.yMinL;
  c->yMaxL = l.camera.yMaxL;
  // A tuning value of zero or less counts as not set and leaves the controller's current value in
  // place.
  if (tuning.scaleFactor > 0) c->scaleFactor = tuning.scaleFactor;
  if (tuning.CanPlayFloat > 0) c->CanPlayFloat = tuning.CanPlayFloat;
}

// The staff preview stage: on the composition root's third camera, else a stage of its own.
void setUpPreview(engine::World& world, const HallLayout& l) {
  GameObject* o = GameMain::Ins ? GameMain::Ins->Three.get() : nullptr;
  if (!o) {
    o = &world.createObject("StaffPreview");
    // A stage made here starts hidden; one supplied by the composition root keeps the state it
    // already has.
    o->setActive(false);
  }
  auto* stage = o->getComponent<CameraCanPlayShowPeoPle>();
  if (!stage) stage = &o->addComponent<CameraCanPlayShowPeoPle>();
  stage->tmpOnePos = l.preview.model;
}

}  // namespace

namespace {
// The configuration assets the hall cannot run without: its tuning, the security and ticket
// office rows, the progression rows that cap the passengers, the ad rows, and the passengers.
constexpr std::string_view kHallNeeds[] = {"Release/DataToAll", "Release/AnJian", "Release/ShowPiao",
                                           "Release/GKJinDu", "Release/ToGuangGao", config::kNpcAssetPath};

// Looks only at the assets listed above, so a failure in another table does not stop the hall, and
// the first failure in list order is the one reported. The two later checks catch what the loop
// cannot: a passenger asset that is absent with no failure recorded, and one that loaded but holds
// no templates.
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

namespace {
// The templates the hall makes all day are read with it: the first passenger of a kind, its bag
// or the first coin is otherwise read and parsed from disk in the middle of a frame.
void readHallTemplates(engine::Assets& assets) {
  // The people and the tuning come from the configuration, so this may run only after
  // buildHallScene has settled where that comes from.
  const AllPeoPleConfig& people = hall::people();
  auto read = [&](std::string_view path) {
    if (!path.empty()) assets.prefab(path);  // a missing one is logged here and again when made
  };
  for (const auto& path : people.tmpALLNpcToChangKe) read(path);
  for (const auto* path : {&people.tmpTuHao, &people.tmpLiHe, &people.tmpXiaoTou}) read(*path);
  for (std::string_view bag : Bage::All) read(bag);
  read(hall::config().tmpALLDataTOConfig.Money);
}
}  // namespace

// A null layout means the one from the assets. Missing configuration or a bad layout throws before
// any hall object is made, whereas a failed wiring check comes when the objects already stand.
AllRoomMain& buildHallScene(engine::World& world, const HallLayout* layout) {
  engine::Assets* assets = world.assets();
  HallConfig& cfg = world.service<HallConfig>();
  const bool rootHasTables = GameMain::Ins && GameMain::Ins->configLoaded;
  if (rootHasTables) checkRootConfig(*GameMain::Ins);
  // The tables are read here only if the composition root has none and neither flag is set, so a
  // second hall in the same world does not load them again. The loaded flag is set after the load,
  // so a load that throws can be tried again.
  if (!rootHasTables && !cfg.external && !cfg.loaded) {
    if (!assets) throw engine::AssetError("the hall needs the world's assets to load its configuration");
    cfg.set = config::loadConfigSet(*assets);
    cfg.loaded = true;
  }
  // Declared at this level because layout may point to it until the dressing is done; inside the
  // if block it would be gone too early.
  HallLayout loaded;
  if (!layout) {
    if (!assets) throw engine::AssetError("the hall needs the world's assets to load its layout");
    loaded = loadHallLayout(*assets);
    layout = &loaded;
  }
  // Noted before anything is built, and overwritten by each new build, so the summary covers the
  // latest hall only.
  world.service<HallRun>().ticketsAtStart = HuoAllData::ShowChePiao();
  world.service<HallRun>().goldAtStart = HuoAllData::ShowGard();
  world.beginCreationBatch();
  AllRoomMain& root = Builder(world, *layout).build();
  setUpCamera(world, *layout);
  setUpPreview(world, *layout);
  dressHall(root.gameObject(), *layout);
  world.endCreationBatch();
  checkHallWiring(root);
  // A world without assets skips this; it can still get a hall if the caller supplies both layout
  // and configuration.
  if (assets) readHallTemplates(*assets);
  return root;
}

// Works without a hall or a noted run: the parts that are missing count as 0, while the ticket
// total is still shown. Starting with 10 tickets and holding 25 now reads as 15 gained, 25 in all.
std::string hallSummary(engine::World& world) {
  AllRoomMain* root = AllRoomMain::ins;
  NpcGetOutToShow* m = root ? root->tmpMeShowNPC.get() : nullptr;
  Room_JianPiao* gate = root ? root->tmpJianPiao.get() : nullptr;
  int tickets = HuoAllData::ShowChePiao();
  HallRun* run = world.findService<HallRun>();
  size_t coins = 0;
  if (m)
    for (const auto& c : m->tmpAllMoney)
      if (c && !c->collected()) ++coins;
  // The gold count is widened to 64 bits before the subtraction, so a large difference cannot
  // overflow an int.
  return fmt::format("hall: {} passengers served, {} tickets gained ({} in all), {} in the hall, {} gold earned, {} coins "
                     "left",
                     gate ? gate->passes : 0, run ? tickets - run->ticketsAtStart : 0, tickets,
                     m ? m->AllNpc.size() : 0, run ? int64_t{HuoAllData::ShowGard()} - run->goldAtStart : 0, coins);
}
