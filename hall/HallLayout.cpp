#include "hall/HallLayout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "engine/assets.h"

namespace {

using nlohmann::json;

// Reads the layout into the struct and collects every problem on the way; a missing or malformed
// value leaves its default so that the checks after it still run.
class Reader {
 public:
  // In the order found. `parseHallLayout` accepts a layout only when this is empty, so a check
  // that adds nothing here lets the value through.
  std::vector<std::string> problems;

  void problem(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

  // Null means absent, or that `parent` is no object, which is not noted here. `required` governs
  // only whether absence is a problem; with false this is a silent test for presence. The pointer
  // leads into `parent` and lives no longer than it.
  const json* member(const json& parent, const std::string& where, const char* key, bool required = true) {
    if (!parent.is_object()) return nullptr;
    auto it = parent.find(key);
    if (it == parent.end()) {
      if (required) problem(join(where, key), "missing");
      return nullptr;
    }
    return &*it;
  }
  // Builds the dotted path used in the problems: "gate" and "queue" give "gate.queue", while a
  // top-level key with an empty `where` stays "gate".
  static std::string join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }

  // Every number of the layout lies within this of the origin: the hall is a few dozen units
  // across, and a number past it (1e300, which no float holds) would put a spot nobody reaches.
  static constexpr double kFarthest = 1e6;
  // The value is compared as a double, before any narrowing to float, and the limit itself passes:
  // 1e6 and -1e6 are accepted. The kind is tested first because `get<double>` throws on a string.
  static bool sane(const json& n) { return n.is_number() && std::abs(n.get<double>()) <= kFarthest; }
  // A null `v` gives the origin without a problem, since `member` has already dealt with its
  // absence. [3, 4] becomes (3, 4, 0).
  engine::Vec3 point(const json* v, const std::string& where) {
    if (!v) return {};
    // Size and kinds are settled before anything is indexed or converted, so the reads below
    // cannot meet a short list or a string.
    if (!v->is_array() || v->size() < 2 || v->size() > 3 ||
        !std::all_of(v->begin(), v->end(), [](const json& n) { return n.is_number(); })) {
      problem(where, "a point is [x, y] or [x, y, z] in numbers");
      return {};
    }
    if (!std::all_of(v->begin(), v->end(), sane)) {
      problem(where, fmt::format("a point's numbers lie within {:g} of the origin", kFarthest));
      return {};
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : 0.0f};
  }
  engine::Vec3 point(const json& parent, const std::string& where, const char* key) {
    return point(member(parent, where, key), join(where, key));
  }
  // An empty list is no problem here; the callers decide how many points they need, through
  // `atLeastOne` or a size check.
  HallLayout::Points points(const json& parent, const std::string& where, const char* key) {
    HallLayout::Points out;
    const json* v = member(parent, where, key);
    std::string at = join(where, key);
    if (!v) return out;
    if (!v->is_array()) {
      problem(at, "a list of points is wanted");
      return out;
    }
    // A malformed entry still adds a point at the origin, so the positions match the JSON's and
    // the callers' size checks count what was written, not what could be read.
    for (size_t i = 0; i < v->size(); ++i) out.push_back(point(&(*v)[i], fmt::format("{}[{}]", at, i)));
    return out;
  }
  // The member of that kind, or the fallback with a problem noted when it is missing (and
  // required) or of another kind.
  const json* typed(const json& parent, const std::string& where, const char* key, bool (json::*isKind)() const noexcept,
                    const char* wanted, bool required = true) {
    // An optional member of the wrong kind is still a problem: `required` excuses only its
    // absence.
    const json* v = member(parent, where, key, required);
    if (v && !((*v).*isKind)()) {
      problem(join(where, key), std::string(wanted) + " is wanted");
      return nullptr;
    }
    return v;
  }
  float number(const json& parent, const std::string& where, const char* key, float fallback, bool required = true) {
    const json* v = typed(parent, where, key, &json::is_number, "a number", required);
    if (v && !sane(*v)) {
      problem(join(where, key), fmt::format("a number within {:g} of 0 is wanted", kFarthest));
      return fallback;
    }
    return v ? v->get<float>() : fallback;
  }
  // A number written with a fraction part is refused, even 2.0, because the JSON library stores it
  // as floating point.
  int integer(const json& parent, const std::string& where, const char* key, int fallback, bool required = true) {
    const json* v = typed(parent, where, key, &json::is_number_integer, "a whole number", required);
    return v ? v->get<int>() : fallback;
  }
  const json& object(const json& parent, const std::string& where, const char* key) {
    // Static, so the reference returned outlives the call. As it is an object, each required
    // member then read from an absent section is noted as missing as well: without "train" the
    // list names train, train.arrival and train.exitWaypoints.
    static const json empty = json::object();
    const json* v = typed(parent, where, key, &json::is_object, "an object");
    return v ? *v : empty;
  }
  const json& array(const json& parent, const std::string& where, const char* key) {
    static const json empty = json::array();
    const json* v = typed(parent, where, key, &json::is_array, "a list");
    return v ? *v : empty;
  }
  void atLeastOne(const HallLayout::Points& p, const std::string& where, const char* what) {
    if (p.empty()) problem(where, fmt::format("{} needs at least one spot", what));
  }
  HallLayout::TapArea tapArea(const json& parent, const std::string& where, const char* key) {
    HallLayout::TapArea t;
    const json& o = object(parent, where, key);
    std::string at = join(where, key);
    t.center = point(o, at, "center");
    t.size = point(o, at, "size");
    // Checked only when the area is present, so that an absent one does not also draw a complaint
    // about its size.
    if (member(parent, where, key, false) && !(t.size.x > 0 && t.size.y > 0))
      problem(at + ".size", "a tap area needs a width and a height above 0");
    // A size given as two numbers has depth 0, which is no problem but gets a thin default: [2, 1]
    // becomes 2 by 1 by 0.2.
    if (t.size.z <= 0) t.size.z = 0.2f;
    return t;
  }
  // [xMin, xMax, yMin, yMax].
  bool bounds(const json& parent, const std::string& where, const char* key, float (&out)[4]) {
    // Returns true only when `out` holds four usable numbers. On the earlier failures `out` is not
    // written at all, and on a reversed pair it holds the rejected values, so a caller must not
    // read it after false.
    const json* b = member(parent, where, key);
    std::string at = join(where, key);
    if (!b) return false;
    if (!b->is_array() || b->size() != 4 || !std::all_of(b->begin(), b->end(), [](const json& n) { return n.is_number(); })) {
      problem(at, "[xMin, xMax, yMin, yMax] in numbers is wanted");
      return false;
    }
    if (!std::all_of(b->begin(), b->end(), sane)) {
      problem(at, fmt::format("bounds lie within {:g} of the origin", kFarthest));
      return false;
    }
    for (int i = 0; i < 4; ++i) out[i] = (*b)[i].get<float>();
    // Equal values are refused too: a range needs some width, so [0, 0, -2, 2] is a problem.
    if (out[0] >= out[1] || out[2] >= out[3]) {
      problem(at, "each minimum must lie below its maximum");
      return false;
    }
    return true;
  }
  // Only notes the problem; the caller keeps the floor it read.
  void roomFloor(int floor, const std::string& where) {
    if (floor < 2 || floor > 4)
      problem(where, fmt::format("floor {} is not served: rooms stand on floors 2 to 4 (the elevator lets nobody off on "
                                 "floor 1)",
                                 floor));
  }
};

// Used twice: to refuse an unknown kind, and after the shops are read to report each kind the hall
// lacks. A new kind also has to be added to the message that spells out the list and, if its
// counter moves, to the choice of `tiers`.
const char* const kShopKinds[] = {"KFC", "Coffee", "TeChan", "ChaPu", "XiaoMaiDian"};

HallLayout read(const json& root, Reader& r) {
  HallLayout l;
  // Stops here with one problem; going on would list every required member as missing.
  if (!root.is_object()) {
    r.problem("layout", "the layout is a JSON object");
    return l;
  }

  const json& entrance = r.object(root, "", "entrance");
  l.entrance = r.point(entrance, "entrance", "spawn");
  l.entranceWaypoints = r.points(entrance, "entrance", "waypoints");
  // `member` with false asks whether the section exists without noting anything. This guard recurs
  // below: when a section is absent, its absence and its members' are already in the list, so the
  // check on its contents is left out.
  if (r.member(root, "", "entrance", false) && l.entranceWaypoints.empty())
    r.problem("entrance.waypoints", "the walk to the security check needs at least one waypoint");

  const json& train = r.object(root, "", "train");
  l.trainArrival = r.point(train, "train", "arrival");
  l.trainExitWaypoints = r.points(train, "train", "exitWaypoints");

  HallLayout::Points thief = r.points(root, "", "thiefWait");
  if (r.member(root, "", "thiefWait", false) && thief.size() != 4)
    r.problem("thiefWait", fmt::format("one waiting spot per floor is wanted (4), not {}", thief.size()));
  // Capped at both four and the list's length, so a list of the wrong size neither overruns the
  // array nor is read past its end; spots not given keep their defaults. The windows, clerk places
  // and platform doors are copied the same way.
  for (size_t i = 0; i < std::min<size_t>(4, thief.size()); ++i) l.thiefWait[i] = thief[i];

  const json& gift = r.object(root, "", "giftBox");
  l.giftBoxGo = r.point(gift, "giftBox", "go");
  l.giftBoxBack = r.point(gift, "giftBox", "back");

  const json& sec = r.object(root, "", "security");
  l.security.queue = r.points(sec, "security", "queue");
  if (r.member(root, "", "security", false)) r.atLeastOne(l.security.queue, "security.queue", "the security queue");
  l.security.scanner = r.point(sec, "security", "scanner");
  l.security.spawnPoint = r.point(sec, "security", "spawnPoint");
  l.security.bagPickup = r.point(sec, "security", "bagPickup");
  l.security.officer = r.point(sec, "security", "officer");
  l.security.beltStart = r.point(sec, "security", "beltStart");
  l.security.beltEnd = r.point(sec, "security", "beltEnd");

  const json& el = r.object(root, "", "elevator");
  l.elevator.speed = r.number(el, "elevator", "speed", 0.05f);
  // A missing speed falls back to 0.05 and is noted once, as missing; this check catches a speed
  // that is written as 0 or below.
  if (!(l.elevator.speed > 0)) r.problem("elevator.speed", "the car must move (a step above 0 per frame)");
  l.elevator.position = r.point(el, "elevator", "position");
  // The block may be left out, and the struct's own door positions then stand. Once it is given,
  // each of its four numbers is required.
  if (const json* doors = r.member(el, "elevator", "doors", false)) {
    l.elevator.doorOneShut = r.number(*doors, "elevator.doors", "oneShut", 0.2f);
    l.elevator.doorTwoShut = r.number(*doors, "elevator.doors", "twoShut", -0.3f);
    l.elevator.doorOneOpen = r.number(*doors, "elevator.doors", "oneOpen", 0.67f);
    l.elevator.doorTwoOpen = r.number(*doors, "elevator.doors", "twoOpen", -0.78f);
  }
  const json& floors = r.array(el, "elevator", "floors");
  // The floor numbers accepted so far, used to catch repeats and, after the loop, gaps.
  std::set<int> seen;
  for (size_t i = 0; i < floors.size(); ++i) {
    std::string at = fmt::format("elevator.floors[{}]", i);
    const json& f = floors[i];
    // The fallback 0 lies outside 1 to 4, so an entry without a usable floor number is skipped
    // below and never reaches the array index `n - 1`.
    int n = r.integer(f, at, "floor", 0);
    if (n < 1 || n > 4) {
      r.problem(at + ".floor", fmt::format("the hall has floors 1 to 4, not {}", n));
      continue;
    }
    // The first entry for a floor wins; a repeat is noted and dropped without touching what was
    // stored.
    if (!seen.insert(n).second) {
      r.problem(at + ".floor", fmt::format("floor {} is listed twice", n));
      continue;
    }
    // Placed by floor number, not by position in the JSON: the entry for floor 3 fills `floors[2]`
    // wherever it is listed.
    HallLayout::ElevatorFloor& fl = l.elevator.floors[n - 1];
    fl.floor = n;
    fl.carStop = r.point(f, at, "carStop");
    fl.approach = r.point(f, at, "approach");
    fl.alight = r.point(f, at, "alight");
    fl.catchAll = r.point(f, at, "catchAll");
    fl.waiting = r.points(f, at, "waiting");
    r.atLeastOne(fl.waiting, at + ".waiting", "the waiting area");
    fl.inCar = r.points(f, at, "inCar");
    r.atLeastOne(fl.inCar, at + ".inCar", "the car");
    // Has to follow the reading of `waiting`, whose size limits the indexes: with three waiting
    // spots 0 to 2 are accepted and 3 is noted. A bad index is left out and the others are kept.
    if (const json* d = r.member(f, at, "deferredSpots", false)) {
      if (!d->is_array()) r.problem(at + ".deferredSpots", "a list of waiting-spot indexes is wanted");
      else
        for (size_t k = 0; k < d->size(); ++k) {
          const json& v = (*d)[k];
          if (!v.is_number_integer() || v.get<int>() < 0 || v.get<size_t>() >= fl.waiting.size())
            r.problem(fmt::format("{}.deferredSpots[{}]", at, k), "not the index of a waiting spot");
          else fl.deferredSpots.push_back(v.get<int>());
        }
    }
  }
  // An entry with a bad number is not in `seen`, so its gap shows up here too: floors 1, 2, 3 and
  // 5 give one problem for the 5 and another for the absent floor 4.
  if (r.member(root, "", "elevator", false))
    for (int n = 1; n <= 4; ++n)
      if (!seen.count(n)) r.problem("elevator.floors", fmt::format("floor {} has no elevator hall", n));

  const json& to = r.object(root, "", "ticketOffice");
  l.ticketOffice.floor = r.integer(to, "ticketOffice", "floor", 2);
  r.roomFloor(l.ticketOffice.floor, "ticketOffice.floor");
  l.ticketOffice.position = r.point(to, "ticketOffice", "position");
  l.ticketOffice.exit = r.point(to, "ticketOffice", "exit");
  l.ticketOffice.focus = r.point(to, "ticketOffice", "focus");
  const json& windows = r.array(to, "ticketOffice", "windows");
  if (r.member(root, "", "ticketOffice", false) && windows.size() != 3)
    r.problem("ticketOffice.windows", fmt::format("the office has three windows, not {}", windows.size()));
  // A window beyond the third is counted in the problem above but not read, so faults inside it
  // are not listed.
  for (size_t i = 0; i < std::min<size_t>(3, windows.size()); ++i) {
    std::string at = fmt::format("ticketOffice.windows[{}]", i);
    HallLayout::TicketWindow& w = l.ticketOffice.windows[i];
    w.position = r.point(windows[i], at, "position");
    w.threeWindowPosition = r.point(windows[i], at, "threeWindowPosition");
    w.service = r.point(windows[i], at, "service");
    w.overflow = r.point(windows[i], at, "overflow");
    w.queue = r.points(windows[i], at, "queue");
    // Windows are counted from 1 in the text and from 0 in the path. The formatted name is a
    // temporary that lasts until the call returns, which is long enough because `atLeastOne`
    // copies it into its message.
    r.atLeastOne(w.queue, at + ".queue", fmt::format("window {}'s queue", i + 1).c_str());
  }
  const json& clerks = r.object(to, "ticketOffice", "clerks");
  l.ticketOffice.clerkOne = r.point(clerks, "ticketOffice.clerks", "one");
  l.ticketOffice.clerkOneThree = r.point(clerks, "ticketOffice.clerks", "oneThree");
  l.ticketOffice.clerkTwo = r.point(clerks, "ticketOffice.clerks", "two");
  l.ticketOffice.clerkTwoThree = r.point(clerks, "ticketOffice.clerks", "twoThree");
  l.ticketOffice.clerkThree = r.point(clerks, "ticketOffice.clerks", "three");

  const json& gate = r.object(root, "", "gate");
  l.gate.floor = r.integer(gate, "gate", "floor", 2);
  l.gate.position = r.point(gate, "gate", "position");
  l.gate.entry = r.point(gate, "gate", "entry");
  l.gate.passage = r.point(gate, "gate", "passage");
  l.gate.overflow = r.point(gate, "gate", "overflow");
  l.gate.attendant = r.point(gate, "gate", "attendant");
  l.gate.icon = r.point(gate, "gate", "icon");
  l.gate.queue = r.points(gate, "gate", "queue");
  l.gate.exit = r.points(gate, "gate", "exit");
  if (r.member(root, "", "gate", false)) {
    r.atLeastOne(l.gate.queue, "gate.queue", "the gate queue");
    if (l.gate.exit.empty()) r.problem("gate.exit", "the walk out to the platform needs at least one waypoint");
    // Stricter than `roomFloor`, which would also let floors 3 and 4 through, so that check is not
    // made for the gate.
    if (l.gate.floor != 2)
      r.problem("gate.floor", fmt::format("the gate stands on floor 2, where the caught thief and the gift-box visitor "
                                          "head for it, not on floor {}",
                                          l.gate.floor));
    // With the check above, a layout that has a gate passes only with the ticket office on floor 2
    // as well, although `roomFloor` alone accepts 3 or 4 for it.
    if (l.ticketOffice.floor != l.gate.floor)
      r.problem("ticketOffice.floor", fmt::format("the ticket office ({}) must share its floor with the gate ({}): "
                                                  "passengers walk straight from one to the other",
                                                  l.ticketOffice.floor, l.gate.floor));
  }
  HallLayout::Points doors = r.points(gate, "gate", "stage3Doors");
  if (r.member(root, "", "gate", false) && doors.size() != 2)
    r.problem("gate.stage3Doors", "the two stage-3 door pieces' places are wanted");
  // Both places are taken or neither: with one or three points given, the two doors keep their
  // defaults.
  if (doors.size() == 2) {
    l.gate.stage3DoorOne = doors[0];
    l.gate.stage3DoorTwo = doors[1];
  }

  const json& shops = r.array(root, "", "shops");
  std::set<int> ids;
  std::set<std::string> kinds;
  for (size_t i = 0; i < shops.size(); ++i) {
    std::string at = fmt::format("shops[{}]", i);
    HallLayout::Shop s;
    // A kind that is absent or not a string leaves `s.kind` unset, and the rest of the shop is
    // still read so that its other faults are found.
    if (const json* k = r.member(shops[i], at, "kind"); k && k->is_string()) s.kind = k->get<std::string>();
    else if (k) r.problem(at + ".kind", "a shop kind is wanted");
    if (!s.kind.empty()) {
      // An unknown kind does not enter `kinds`, so a misspelling can give two problems: "Cofee" is
      // refused here and, with no other coffee shop, the hall is later said to have no Coffee
      // shop.
      if (std::find(std::begin(kShopKinds), std::end(kShopKinds), s.kind) == std::end(kShopKinds))
        r.problem(at + ".kind", fmt::format("'{}' is none of KFC, Coffee, TeChan, ChaPu, XiaoMaiDian", s.kind));
      else if (!kinds.insert(s.kind).second)
        r.problem(at + ".kind", fmt::format("the hall has one {} shop", s.kind));
    }
    s.id = r.integer(shops[i], at, "id", 0);
    // A missing id falls back to 0, so a second shop without one is also told that id 0 is taken.
    if (!ids.insert(s.id).second) r.problem(at + ".id", fmt::format("id {} is taken by another shop", s.id));
    s.floor = r.integer(shops[i], at, "floor", 2);
    r.roomFloor(s.floor, at + ".floor");
    s.position = r.point(shops[i], at, "position");
    const json& sh = shops[i];
    s.queue = r.points(sh, at, "queue");
    r.atLeastOne(s.queue, at + ".queue", "the shop's queue");
    s.overflow = r.point(sh, at, "overflow");
    s.counter = r.point(sh, at, "counter");
    s.exit = r.point(sh, at, "exit");
    s.marker = r.point(sh, at, "marker");
    s.price = r.point(sh, at, "price");
    // Falls back to 5 when missing, which lies inside the allowed range, so absence is noted once.
    s.priceDigits = r.integer(sh, at, "priceDigits", 5);
    if (s.priceDigits < 1 || s.priceDigits > 9)
      r.problem(at + ".priceDigits", fmt::format("the build price needs 1 to 9 digit slots, not {}", s.priceDigits));
    HallLayout::Points clerk = r.points(sh, at, "clerk");
    if (r.member(sh, at, "clerk", false) && clerk.size() != 3)
      r.problem(at + ".clerk", fmt::format("one clerk place per furnished tier is wanted (3), not {}", clerk.size()));
    for (size_t k = 0; k < std::min<size_t>(3, clerk.size()); ++k) s.clerk[k] = clerk[k];
    // How many places the counter has by kind: 2 for Coffee, 3 for TeChan and XiaoMaiDian, 0 for
    // the others. At 0 a `counterTiers` entry is itself a problem, so that a list nobody would
    // read is not left in the layout unnoticed.
    const size_t tiers = s.kind == "Coffee" ? 2 : (s.kind == "TeChan" || s.kind == "XiaoMaiDian") ? 3 : 0;
    if (tiers > 0) {
      s.counterTiers = r.points(sh, at, "counterTiers");
      if (r.member(sh, at, "counterTiers", false) && s.counterTiers.size() != tiers)
        r.problem(at + ".counterTiers", fmt::format("the {} counter moves between {} places, not {}", s.kind, tiers,
                                                    s.counterTiers.size()));
    } else if (r.member(sh, at, "counterTiers", false)) {
      r.problem(at + ".counterTiers", fmt::format("the {} counter does not move with the tier", s.kind));
    }
    // Required of this kind only; on another shop the key is not looked at.
    if (s.kind == "XiaoMaiDian") s.secondCounter = r.point(sh, at, "secondCounter");
    s.tap = r.tapArea(sh, at, "tap");
    // Added even with problems noted, so `shops` keeps the order and length of the JSON list.
    l.shops.push_back(s);
  }
  // Runs after the loop, once `kinds` holds each known kind that was met.
  if (r.member(root, "", "shops", false))
    for (const char* kind : kShopKinds)
      if (!kinds.count(kind)) r.problem("shops", fmt::format("the hall has no {} shop", kind));

  const json& atm = r.object(root, "", "atm");
  l.atm.floor = r.integer(atm, "atm", "floor", 2);
  // Unlike the rooms, the cash machine may stand on floor 1, so `roomFloor` is not used here.
  if (l.atm.floor < 1 || l.atm.floor > 4) r.problem("atm.floor", fmt::format("the hall has floors 1 to 4, not {}", l.atm.floor));
  l.atm.position = r.point(atm, "atm", "position");
  l.atm.display = r.point(atm, "atm", "display");
  l.atm.digits = r.integer(atm, "atm", "digits", 4);
  if (l.atm.digits < 4 || l.atm.digits > 9)
    r.problem("atm.digits", fmt::format("the balance shows up to four digits before its suffix: 4 to 9 digit objects, not {}",
                                        l.atm.digits));
  l.atm.body = r.tapArea(atm, "atm", "tap");
  l.atm.cashOut = r.tapArea(atm, "atm", "cashOutTap");

  const json& pl = r.object(root, "", "platform");
  l.platform.position = r.point(pl, "platform", "position");
  l.platform.trainAway = r.point(pl, "platform", "trainAway");
  l.platform.trainAt = r.point(pl, "platform", "trainAt");
  // Compared exactly; places that differ even slightly pass. With both left out they are equal at
  // the origin, so this is noted besides the two missing members.
  if (r.member(root, "", "platform", false) && l.platform.trainAway == l.platform.trainAt)
    r.problem("platform.trainAt", "the train's platform place is its away place: it would never move in");
  // Reads a list of two door places into `out`. A list of another length is noted, and as many as
  // fit are copied.
  auto pair = [&](const char* key, std::array<engine::Vec3, 2>& out) {
    HallLayout::Points p = r.points(pl, "platform", key);
    if (r.member(pl, "platform", key, false) && p.size() != 2)
      r.problem(std::string("platform.") + key, fmt::format("two doors are wanted, not {}", p.size()));
    for (size_t k = 0; k < std::min<size_t>(2, p.size()); ++k) out[k] = p[k];
  };
  pair("doorsShut1", l.platform.doorsShut1);
  pair("doorsOpen1", l.platform.doorsOpen1);
  pair("doorsShut2", l.platform.doorsShut2);
  pair("doorsOpen2", l.platform.doorsOpen2);
  HallLayout::Points d3 = r.points(pl, "platform", "doors3");
  if (r.member(pl, "platform", "doors3", false) && d3.size() != 4)
    r.problem("platform.doors3", fmt::format("stage 3 has four doors, not {}", d3.size()));
  for (size_t k = 0; k < std::min<size_t>(4, d3.size()); ++k) l.platform.doors3[k] = d3[k];

  const json& cam = r.object(root, "", "camera");
  l.camera.start = r.point(cam, "camera", "start");
  l.camera.origin = r.point(cam, "camera", "origin");
  // A missing start has z 0 and is therefore noted here as well; -10 passes, 0 does not.
  if (r.member(root, "", "camera", false) && !(l.camera.start.z < 0))
    r.problem("camera.start", "the camera stands in front of the hall (z below 0), looking along +z");
  l.camera.distance = r.number(cam, "camera", "distance", 10);
  l.camera.minDistance = r.number(cam, "camera", "minDistance", 5);
  l.camera.maxDistance = r.number(cam, "camera", "maxDistance", 30);
  // At most one zoom problem is reported, the first that applies: with 5 for both limits and a
  // start of 20, only the equality is noted. The later tests can rely on the earlier ones having
  // failed, so the minimum is known to be the smaller limit when it is compared with 0.
  if (l.camera.minDistance == l.camera.maxDistance)
    r.problem("camera", fmt::format("minDistance and maxDistance are both {}: the pan bounds are interpolated between "
                                    "them and need two distinct zooms",
                                    l.camera.minDistance));
  else if (l.camera.minDistance > l.camera.maxDistance)
    r.problem("camera", "minDistance is above maxDistance");
  else if (!(l.camera.minDistance > 0))
    r.problem("camera.minDistance", "the closest zoom must be above 0");
  else if (l.camera.distance < l.camera.minDistance || l.camera.distance > l.camera.maxDistance)
    r.problem("camera.distance", "the starting zoom lies outside minDistance to maxDistance");
  // Left uninitialised because each is read only after `bounds` returned true for it. A rejected
  // list leaves the layout's own limits in place.
  float wide[4], close[4];
  if (r.bounds(cam, "camera", "bounds", wide)) {
    l.camera.xMin = wide[0];
    l.camera.xMax = wide[1];
    l.camera.yMin = wide[2];
    l.camera.yMax = wide[3];
  }
  if (r.bounds(cam, "camera", "closeBounds", close)) {
    l.camera.xMinL = close[0];
    l.camera.xMaxL = close[1];
    l.camera.yMinL = close[2];
    l.camera.yMaxL = close[3];
  }

  // The comparison keeps the division below from a zero or negative range; those zooms were noted
  // above. Bounds that were rejected do not stop this check, which then uses the limits the layout
  // already had.
  if (r.member(root, "", "camera", false) && l.camera.maxDistance > l.camera.minDistance) {
    // Where the camera starts must lie inside the bounds of its starting zoom, or the first drag
    // would snap it there.
    const auto& c = l.camera;
    // The share of the way from the closest zoom (0) to the widest (1): distance 10 between 5 and
    // 30 gives 0.2. Each limit is then blended from the close bounds towards the wide ones, so -10
    // close and -5 wide give -9.
    const float t = (c.distance - c.minDistance) / (c.maxDistance - c.minDistance);
    const float x0 = c.xMinL + t * (c.xMin - c.xMinL), x1 = c.xMaxL + t * (c.xMax - c.xMaxL);
    const float y0 = c.yMinL + t * (c.yMin - c.yMinL), y1 = c.yMaxL + t * (c.yMax - c.yMaxL);
    // The bounds limit the offset from the start to the origin, not the start itself: an origin at
    // x 2 and a start at x 5 give -3. Moving the start to the right therefore moves the offset to
    // the left.
    const float ox = c.origin.x - c.start.x, oy = c.origin.y - c.start.y;
    // An offset lying exactly on a limit passes.
    if (ox < x0 || ox > x1 || oy < y0 || oy > y1)
      r.problem("camera.start", fmt::format("the offset ({}, {}) from the origin lies outside the bounds [{}, {}, {}, {}] of "
                                            "the starting zoom",
                                            ox, oy, x0, x1, y0, y1));
  }

  const json& preview = r.object(root, "", "staffPreview");
  l.preview.model = r.point(preview, "staffPreview", "model");
  return l;
}

}  // namespace

// Discards the layout and returns only the problems, so a caller can list them without catching an
// error; an empty list means `parseHallLayout` would accept the same JSON.
std::vector<std::string> validateHallLayout(const nlohmann::json& layout) {
  Reader r;
  read(layout, r);
  return r.problems;
}

HallLayout parseHallLayout(const nlohmann::json& layout, const std::string& source) {
  Reader r;
  HallLayout l = read(layout, r);
  if (!r.problems.empty()) {
    std::string msg = source + ": the hall layout cannot run:";
    // One indented line per problem, so a single error shows the whole list.
    for (const std::string& p : r.problems) msg += "\n  " + p;
    throw engine::AssetError(msg);
  }
  l.source = source;
  return l;
}

HallLayout loadHallLayout(engine::Assets& assets, std::string_view path) {
  // Throws before anything is parsed when the JSON cannot be had. The lookup after it serves only
  // to name the source: the located file when there is one, otherwise the path as asked for.
  auto json = assets.jsonOrThrow(path);
  std::string source = assets.locate(path) ? assets.locate(path)->string() : std::string(path);
  return parseHallLayout(*json, source);
}
