// What the player sees of the race in a phone's window: through the game camera, at the start
// and in the middle of every level, the character stands in the lower half with the next trees
// of its half and the next slot of its track in the picture; and the camera stays inside the
// level's camera box wherever the character walks.
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/camera.h"
#include "minigame/Cameras.h"
#include "minigame/match_world.h"

namespace {

// The part of the picture the play screen leaves free: its race bars and buttons cover the top.
constexpr float kTopFree = 0.86f;
constexpr float kEdge = 0.02f;

struct Framing {
  MatchWorld& game;
  engine::Camera& cam() { return *minigame::gameCamera()->getComponent<engine::Camera>(); }
  engine::Vec3 view(engine::Vec3 p) { return cam().worldToViewportPoint(p); }
  // Empty when the point is in the free part of the picture, else where it lands.
  std::string outside(const std::string& what, engine::Vec3 p) {
    engine::Vec3 v = view(p);
    if (v.z > 0 && v.x >= kEdge && v.x <= 1 - kEdge && v.y >= kEdge && v.y <= kTopFree) return {};
    return fmt::format("{} at ({:.1f}, {:.1f}) is seen at ({:.2f}, {:.2f})\n", what, p.x, p.z, v.x, v.y);
  }
  std::string check() {
    std::string out;
    engine::Vec3 me = game.player().transform().position();
    if (float y = view(me).y; y > 0.5f) out += fmt::format("the character is seen at height {:.2f}, not in the lower half\n", y);
    out += outside("the character", me);
    std::vector<NewTreeData*> mine;
    for (auto& ref : AllTreeManager::ins->alltree)
      if (NewTreeData* t = ref.get(); t && t->ID2 == 2) mine.push_back(t);
    std::sort(mine.begin(), mine.end(), [&](auto* a, auto* b) {
      return engine::distance(a->transform().position(), me) < engine::distance(b->transform().position(), me);
    });
    for (size_t i = 0; i < std::min<size_t>(3, mine.size()); ++i)
      out += outside(mine[i]->gameObject().name(), mine[i]->transform().position());
    WoodMainBase* next = nullptr;
    for (auto& ref : AllCanShowWood::ins->allWoodCanGo)
      if (WoodMainBase* s = ref.get(); s && !s->plankShown() && (!next || s->slotId() < next->slotId())) next = s;
    if (next) out += outside("slot " + std::to_string(next->slotId()), next->transform().position());
    return out;
  }
};

int laid(MatchWorld& game) {
  int n = 0;
  for (auto& ref : AllCanShowWood::ins->allWoodCanGo)
    if (WoodMainBase* s = ref.get(); s && s->plankShown() && s->slotId() >= game.level().PlayToShowTrain.trainCanGoNumber) ++n;
  return n;
}

TEST(Framing, OnEveryLevelTheCharacterItsNextTreesAndItsNextSlotAreInTheLowerPicture) {
  for (int level = 1; level <= 21; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    MatchWorld game(level, true);
    game.world->screen() = {540, 960};
    game.startPlay();
    game.step();
    Framing f{game};
    EXPECT_EQ(f.check(), "") << "at the start";
    // Mid-race: half the planks to the finish are laid.
    int need = game.level().tmpplayerZhenMuID + 1 - game.level().PlayToShowTrain.trainCanGoNumber;
    testing_support::ScriptedPlayer player(*game.world);
    for (int frame = 0; frame < 60 * 120 && laid(game) < need / 2; ++frame) {
      player.act();
      game.step();
    }
    ASSERT_GE(laid(game), need / 2);
    EXPECT_EQ(f.check(), "") << "mid-race";
  }
}

TEST(Framing, TheCameraStaysInsideTheLevelsCameraBoxWhereverTheCharacterWalks) {
  MatchWorld game(5);
  game.startPlay();
  game.rival().CanGo = true;
  engine::GameObject* cam = minigame::gameCamera();
  const CameraLoadBox& box = *CameraLoadBox::ins;
  engine::Vec3 start = cam->transform().position();
  ASSERT_EQ(box.clamp(start), start) << "the start is inside";
  // Far off every edge of the field: the camera stops at the box and keeps its height.
  for (engine::Vec3 away : {engine::Vec3{60, 0, 0}, engine::Vec3{-60, 0, 0}, engine::Vec3{0, 0, -60},
                            engine::Vec3{0, 0, 200}, engine::Vec3{60, 0, 200}}) {
    SCOPED_TRACE(fmt::format("({}, {})", away.x, away.z));
    game.player().transform().setPosition(away);
    game.step();
    engine::Vec3 at = cam->transform().position();
    EXPECT_TRUE(engine::approxEqual(box.clamp(at), at));
    EXPECT_FLOAT_EQ(at.y, game.level().CameraPosY);
    engine::Vec3 followed = away - cam->getComponent<CamerGoPlay>()->offset;
    EXPECT_GT(engine::distance(at, {followed.x, at.y, followed.z}), 1.0f) << "held back, not following";
  }
  // Back at the start it follows again.
  game.player().transform().setPosition(start + cam->getComponent<CamerGoPlay>()->offset);
  game.step();
  EXPECT_TRUE(engine::approxEqual(cam->transform().position(), start, 1e-3f));
}

}  // namespace
