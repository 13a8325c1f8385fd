#pragma once
// The composition root: its creation step creates the framework's managers, runs the save data's
// launch step, loads every configuration asset and opens the first interface. It lives for the
// whole run as GameMain::Ins; every subsystem reaches the managers and tables through it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/config/config_set.h"
#include "core/config/level_config.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace VURovev::UI {
class UIMgr;
}
namespace VURovev::Common {
class NetMgr;
class AudioMgr;
class ConfigMgr;
}
namespace VURovev::AD {
class ADCenter;
}
namespace InformationCollection {
class ICMgr;
}
class RankConnect;
class UIRockerPlay;
namespace engine {
class Assets;
class Camera;
}

class GameMain : public engine::Component, public config::ConfigSet {
 public:
  static GameMain* Ins;

  engine::Assets* Assets = nullptr;  // the world's asset store, kept for the whole run
  std::unique_ptr<VURovev::UI::UIMgr> UIMgr;
  std::unique_ptr<VURovev::Common::NetMgr> NetMgr;
  std::unique_ptr<VURovev::Common::ConfigMgr> ConfigMgr;  // nothing asks it for a configuration yet
  engine::Ref<VURovev::Common::AudioMgr> AudioMgr;  // a component on its own object
  std::unique_ptr<::RankConnect> RankConnect;
  engine::Ref<InformationCollection::ICMgr> ICMgr;  // a component on its own object
  std::unique_ptr<VURovev::AD::ADCenter> ADCenter;

  float CanShowPlayering = 0;
  float CanShowPlayeringAI = 0;
  std::optional<LeveConfig> tmpLevelConfig;
  int levelAssetIndex = -1;  // tmpLevelConfig is "Config/Level_" + this; -1 when none is held
  engine::Ref<UIRockerPlay> tmpS;

  engine::ObjectRef One;        // hall camera
  engine::ObjectRef tWO;        // mini-game camera
  engine::ObjectRef CameraUI;   // interface camera
  engine::ObjectRef Three;      // staff-preview camera, hidden at start
  engine::ObjectRef TMpCanSHows;

  bool GuangGaoKaiGuan = false;  // rewarded-ad switch: off grants every ad-gated reward at once
  int32_t IDtOpLAYING = 0;       // the launch counter before this launch (0 on the first)
  std::atomic<bool> ADInitReady{false};
  bool CanShowJili = false;
  float TotalTime = 0;
  bool configLoaded = false;  // the configuration was read (some assets may have failed)
  // The template of the first interface (the hall HUD, or the intro comic on a first run) when it
  // could not be made; empty once it was.
  std::string firstInterfaceMissing;
  // Configuration assets that failed to load (resource path -> why); they read as empty, and
  // what needs them stays off.
  std::map<std::string, std::string, std::less<>> configFailures;
  bool configMissing(std::string_view path) const { return configFailures.count(path) > 0; }

  // The site whose Date header gives network time. Empty: read "Settings/Time" ("site"); a
  // site of "none" reads no network time (the local clock stands in). Tests point it at
  // 127.0.0.1.
  static std::string timeSite;

  GameMain();
  ~GameMain() override;

  void CameraChange(int tmpQ);
  void Again();
  void LoadAwakeConfig(int LevelNumber);
  void LoadAwakeTeConfig(int LevelNumber);
  void LoadAllDataToDaTing();
  void LoadDaoJuConfig();
  void LoadUIConfig();
  void LoadJueSeConfig();
  void ShowGuangGaoTime();
  int GetOutShowNumber();
  std::chrono::system_clock::time_point GetNetDateTime();
  void LoadErrorCDStart();

 protected:
  void awake() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;
  void onDestroy() override;

 private:
  void loadLevelAsset(int index);
  engine::Routine errorCountdown();
  void startNetTime();
  void createServices();
};
