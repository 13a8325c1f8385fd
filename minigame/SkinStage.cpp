/*
 * Previews skins from the skin asset on a stage that stays hidden until it is asked for.
 * openSkinStage activates the stage object and returns the LoadShowPeople that registered itself
 * in ins. Its caller then picks a setting with ShowChangJing and a model with one of the
 * LoadOnChange methods, which look up the skin's row and hand its path to replaceModel. ShowCamera
 * works separately, posing and colouring the stage camera. Skin rows and camera poses are read
 * through GameMain::Ins, so without it no model is loaded and the camera keeps its pose.
 */
#include "minigame/SkinStage.h"

#include <string>

#include "core/GameMain.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "minigame/LightCanToMeClose.h"

ENGINE_COMPONENT(LoadShowPeople);
ENGINE_COMPONENT(ShowCamera);

LoadShowPeople* LoadShowPeople::ins = nullptr;
ShowCamera* ShowCamera::ins = nullptr;

namespace {

const PiFuConfig* skins() { return GameMain::Ins ? &GameMain::Ins->tmpPiFuConfig : nullptr; }

template <class Row>
const Row* skinRow(const std::vector<Row>& rows, int id) {
  // Ids count from 1 and rows from 0: with 5 rows, id 3 reads index 2, while ids 0 and 6 give
  // null.
  if (id < 1 || static_cast<size_t>(id) > rows.size()) return nullptr;
  return &rows[static_cast<size_t>(id - 1)];
}

}  // namespace

void LoadShowPeople::readFields(const engine::TemplateFields& f) {
  tmpOneHuocHE = f.object("tmpOneHuocHE");
  TMPTwoDaoJu = f.object("TMPTwoDaoJu");
  tmpThreeRenWu = f.object("tmpThreeRenWu");
}

void LoadShowPeople::awake() { ins = this; }

void LoadShowPeople::onDestroy() {
  // Cleared only while it still points here, so a newer instance that has already registered is
  // not wiped out by the old one's destruction.
  if (ins == this) ins = nullptr;
}

void LoadShowPeople::start() {
  applyLightingPreset(world(), LightCanToMeClose::kStageCharacter);
  if (auto* o = tmpOneHuocHE.get()) o->setActive(false);
  if (auto* o = TMPTwoDaoJu.get()) o->setActive(false);
  if (auto* o = tmpThreeRenWu.get()) o->setActive(true);
}

void LoadShowPeople::ShowChangJing(int IDToPlayer) {
  int preset;
  switch (IDToPlayer) {
    case 1: preset = LightCanToMeClose::kStageTrain; break;
    case 2: preset = LightCanToMeClose::kStageCharacter; break;
    case 3: preset = LightCanToMeClose::kStageWeapon; break;
    // Leaves before anything is changed, so the current setting and lighting stay.
    default: return;
  }
  applyLightingPreset(world(), preset);
  if (auto* o = tmpOneHuocHE.get()) o->setActive(IDToPlayer == 1);
  if (auto* o = TMPTwoDaoJu.get()) o->setActive(IDToPlayer == 3);
  if (auto* o = tmpThreeRenWu.get()) o->setActive(IDToPlayer == 2);
}

void LoadShowPeople::replaceModel(const std::string& path, const engine::Vec3* placeAt) {
  // The old model goes and the handle is emptied before anything is loaded, so an empty path or a
  // failed load leaves the stage bare and no stale handle behind.
  if (engine::GameObject* old = tmpPlayer.get()) world().destroy(old);
  tmpPlayer = {};
  if (path.empty()) return;
  // Models stand on the stage: template positions and the character's preview position are
  // taken from the stage's own place.
  engine::GameObject* model = engine::instantiate(path, &gameObject());
  if (!model) return;  // logged by the loader
  if (placeAt) model->transform().setLocalPosition(*placeAt);
  tmpPlayer = model;
}

void LoadShowPeople::LoadOnChangePeoPLe(int IDToPlayer) {
  const PiFuConfig* c = skins();
  const PlayerFbx* row = c ? skinRow(c->PlayerFbx, IDToPlayer) : nullptr;
  if (!row) engine::log::warning("skin stage: no character skin " + std::to_string(IDToPlayer));
  // A missing row becomes an empty path, which makes replaceModel remove the old model and stop
  // before it uses the position.
  replaceModel(row ? row->TMppIfU : std::string(), c ? &c->tmpPlayerpos : nullptr);
}

void LoadShowPeople::LoadOnChangeTrain(int IDToPlayer) {
  const PiFuConfig* c = skins();
  const TrainFbx* row = c ? skinRow(c->TrainFbx, IDToPlayer) : nullptr;
  if (!row) engine::log::warning("skin stage: no train skin " + std::to_string(IDToPlayer));
  replaceModel(row ? row->TMppIfU : std::string(), nullptr);
}

void LoadShowPeople::LoadOnChangeWuQi(int IDToPlayer) {
  const PiFuConfig* c = skins();
  const WuQiFbx* row = c ? skinRow(c->WuQiFbx, IDToPlayer) : nullptr;
  if (!row) engine::log::warning("skin stage: no weapon skin " + std::to_string(IDToPlayer));
  replaceModel(row ? row->TMppIfU : std::string(), nullptr);
}

LoadShowPeople* openSkinStage(engine::World& world) {
  // The stage stands beside the composition root in the game's scene.
  engine::GameObject* scene = GameMain::Ins ? GameMain::Ins->gameObject().parent() : nullptr;
  // The search runs only while no stage has registered. It relies on setActive running
  // LoadShowPeople::awake at once, because ins is read again right after it.
  if (!LoadShowPeople::ins && scene)
    if (engine::GameObject* stage = scene->find("SkinStage")) stage->setActive(true);
  if (!LoadShowPeople::ins) engine::log::warning("skin stage: the scene has no stage");
  return LoadShowPeople::ins;
}

void ShowCamera::readFields(const engine::TemplateFields& f) { TmpMe = f.object("TmpMe"); }

void ShowCamera::awake() { ins = this; }

void ShowCamera::onDestroy() {
  if (ins == this) ins = nullptr;
}

void ShowCamera::start() { CanShowCamera(false); }

void ShowCamera::CanShowCamera(bool CameraEnd) {
  // Only the camera component is switched; its object stays as it is, so ChangeTmpMe can pose it
  // while the picture is off.
  if (engine::GameObject* o = TmpMe.get())
    if (auto* cam = o->getComponent<engine::Camera>()) cam->setEnabled(CameraEnd);
}

void ShowCamera::ChangeTmpMe(int ShowID) {
  engine::GameObject* o = TmpMe.get();
  if (!o || !GameMain::Ins || ShowID < 1 || ShowID > 3) return;
  const UIConfig& ui = GameMain::Ins->tmpUIConfig;
  auto* cam = o->getComponent<engine::Camera>();
  world().tweens().killOwnedBy(*o);  // a pose still turning gives way to the new one
  switch (ShowID) {
    case 1:
      if (cam) cam->backgroundColor = ui.TrianCol;
      o->transform().setLocalPosition(ui.TraianPos);
      // The train's rotation is set at once, so a turn left running from another kind would write
      // over it; that is why the tweens are ended first.
      o->transform().setLocalEulerAngles(ui.TrainRot);
      break;
    case 2:
      if (cam) cam->backgroundColor = ui.PlayerCol;
      o->transform().setLocalPosition(ui.PlayerPos);
      // The position jumps while the rotation takes 0.05 seconds. PlayerRot goes to rotate and
      // DaoRot to localRotate, so the two values are not interchangeable when the camera's parent
      // is turned.
      engine::tween::rotate(*o, ui.PlayerRot, 0.05f);
      break;
    case 3:
      if (cam) cam->backgroundColor = ui.DaoCol;
      o->transform().setLocalPosition(ui.DaoPos);
      engine::tween::localRotate(*o, ui.DaoRot, 0.05f);
      break;
  }
}
