/*
 * Starts the game and keeps its shared services. On waking it builds the managers, begins the
 * network time read, loads the level and the tables, creates analytics and ads, and only then
 * opens an interface, so that panels find the tables ready. Each frame it steps the network and ad
 * managers. The mini-game is reached only through the hooks in MiniGameLinks, which may be empty
 * and are tested before each call.
 */
#include "core/GameMain.h"

#include <algorithm>

#include <fmt/core.h>

#include "core/EventConst.h"
#include "core/HuoAllData.h"
#include "core/ICMgr.h"
#include "core/MiniGameLinks.h"
#include "core/RankConnect.h"
#include "core/GameConst.h"
#include "core/NetTime.h"
#include "core/SDKToZentry.h"
#include "core/UICanGoShowGuangGao.h"
#include "core/config/config_load.h"
#include "core/config/lookups.h"
#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "framework/ads/ad_center.h"
#include "framework/config_mgr.h"
#include "framework/event_dispatch.h"
#include "framework/net_mgr.h"
#include "framework/ui_mgr.h"
#if __has_include("framework/audio_mgr.h")
#include "framework/audio_mgr.h"
// Without the header the build still works: awake skips the audio manager and AudioMgr is left
// unassigned.
#define STATION_HAS_AUDIO_MGR 1
#endif

GameMain* GameMain::Ins = nullptr;
std::string GameMain::timeSite;
ENGINE_COMPONENT(GameMain);

namespace {
constexpr const char* kComic = "Assets/Resources/NewUI/UI_ManHua.prefab";
constexpr const char* kHallHud = "Assets/Resources/NewUI/UIStrot.prefab";
constexpr const char* kTextToPlaye = "Assets/Resources/UI/TextToPlaye.prefab";
constexpr const char* kPlayScreen = "Assets/Resources/UI/UIhandPlayer.prefab";
}  // namespace

// Defined here and not in the header, where the managers are only forward-declared: unique_ptr
// needs the complete types to delete them.
GameMain::GameMain() = default;
GameMain::~GameMain() = default;

void GameMain::readFields(const engine::TemplateFields& f) {
  One = f.object("One");
  tWO = f.object("tWO");
  CameraUI = f.object("CameraUI");
  Three = f.object("Three");
  TMpCanSHows = f.object("TMpCanSHows");
  f.read("GuangGaoKaiGuan", GuangGaoKaiGuan);
}

void GameMain::awake() {
  if (engine::GameObject* three = Three.get()) three->setActive(false);
  // Set before the asset check, so after a failed start Ins is not null while the managers are;
  // code using them through Ins has to allow for that.
  Ins = this;
  Assets = world().assets();
  if (!Assets) {
    engine::log::error("GameMain: the world has no asset store; nothing can be loaded");
    return;
  }
  UIMgr = std::make_unique<VURovev::UI::UIMgr>(*Assets);
  NetMgr = std::make_unique<VURovev::Common::NetMgr>(GameConst::GameDataUrl());
  ConfigMgr = std::make_unique<VURovev::Common::ConfigMgr>(*Assets);
  IDtOpLAYING = HuoAllData::GoCanSeeOne();
  // Built after NetMgr because it is handed a reference to it. The leading :: is needed since the
  // member of the same name hides the class.
  RankConnect = std::make_unique<::RankConnect>(*NetMgr, 1, "1");
#ifdef STATION_HAS_AUDIO_MGR
  AudioMgr = VURovev::Common::AudioMgr::Create(*Assets);
#endif
  startNetTime();
  LoadAwakeConfig(HuoAllData::ShowLeves());
  // Sets configLoaded, so the three single loads further down return at once and leave the tables
  // read here as they are.
  LoadAllDataToDaTing();
  createServices();
  LoadDaoJuConfig();
  LoadUIConfig();
  LoadJueSeConfig();

  // The hall HUD opens unless the saved comic value is 0; then the hall camera is locked first and
  // the comic opens instead.
  const char* first = kHallHud;
  if (HuoAllData::ShowManHua() == 0) {
    EventDispatchSync::EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, false);
    first = kComic;
  }
  // A failure is recorded, not fatal: the text panel, the camera and the lighting are still set
  // up.
  if (!UIMgr->CreateUIByPath(first, true)) firstInterfaceMissing = first;
  UIMgr->CreateUIByPath(kTextToPlaye, true);
  CameraChange(1);
  // The station hall's lighting (the mini-game's lighting component links itself in).
  if (auto& links = world().service<MiniGameLinks>(); links.lightingPreset) links.lightingPreset(kHallLighting);
}

void GameMain::startNetTime() {
  // The launch's one read of network time starts now; nothing waits for it.
  NetTime::Settings settings;
  // A site set in timeSite wins over the settings asset. If neither gives one, the default in
  // NetTime::Settings stays.
  std::string site = timeSite;
  if (site.empty() && Assets)
    if (auto j = Assets->json("Settings/Time"); j && j->is_object() && j->contains("site") && (*j)["site"].is_string())
      site = (*j)["site"].get<std::string>();
  // Returns before begin, so no request is made.
  if (site == "none") return;
  if (!site.empty()) settings.site = site;
  world().service<NetTime>().begin(settings);
}

void GameMain::createServices() {
  // The analytics dispatcher, then the ad center reporting its statistics to it; the center is
  // given no configuration addresses.
  ICMgr = InformationCollection::ICMgr::Creat();
  // The callback captures nothing and looks the dispatcher up on each call; if there is none, the
  // text is dropped.
  ADCenter = std::make_unique<VURovev::AD::ADCenter>(std::nullopt, [](const std::string& text) {
    if (auto* ic = InformationCollection::ICMgr::Instance())
      ic->SendEvent(text, InformationCollection::IcSdkEnum::PLU);
  });
}

void GameMain::update() {
  // Both are null when awake stopped for lack of an asset store.
  if (NetMgr) NetMgr->OnUpdate();
  if (ADCenter) ADCenter->OnUpdate();
}

void GameMain::onDestroy() {
  ADCenter.reset();
  RankConnect.reset();
  // Cleared only if it still points here, so destroying an older instance does not wipe out a
  // newer one.
  if (Ins == this) Ins = nullptr;
}

// 1 shows the hall camera and any other value the mini-game camera; a reference that is not set is
// skipped.
void GameMain::CameraChange(int tmpQ) {
  engine::GameObject* hall = One.get();
  engine::GameObject* game = tWO.get();
  if (hall) hall->setActive(tmpQ == 1);
  if (game) game->setActive(tmpQ != 1);
}

void GameMain::Again() {
  // The mini-game links itself in when its scene objects wake; without it there is no match.
  auto& links = world().service<MiniGameLinks>();
  if (!links.buildLevel || !tmpLevelConfig) {
    engine::log::warning("GameMain.Again: no mini-game level to replay");
    return;
  }
  if (links.closePlayScreen) links.closePlayScreen();
  // Stops before the play screen and countdown are started, so a failed build does not leave them
  // running over the hall.
  if (!links.buildLevel(tmpLevelConfig->tmpOneToLeve)) return;  // logged; the player is back in the hall
  if (links.lightingPreset) links.lightingPreset(tmpLevelConfig->tmpchangjingID);
  if (UIMgr) UIMgr->CreateUIByPath(kPlayScreen, true);
  if (links.startCountdown) links.startCountdown();
}

void GameMain::loadLevelAsset(int index) {
  std::string path = "Config/Level_" + std::to_string(index);
  // The old level is dropped before the load. If that fails, no level is held, the index is -1,
  // and Again refuses to replay.
  tmpLevelConfig.reset();
  levelAssetIndex = -1;
  if (!Assets) return engine::log::missing(gameObject(), "the asset store", "no level is loaded");
  tmpLevelConfig = config::tryLoad<LeveConfig>(*Assets, path);  // a missing one is logged
  if (tmpLevelConfig) levelAssetIndex = index;
  if (tmpLevelConfig) engine::log::info(path);
}

void GameMain::LoadAwakeConfig(int LevelNumber) {
  engine::log::info(std::to_string(LevelNumber));
  // Saved levels count from 1 and assets from 0: level 3 loads "Config/Level_2". A saved -1 loads
  // "Config/Level_0".
  loadLevelAsset(LevelNumber == -1 ? 0 : LevelNumber - 1);
}

void GameMain::LoadAwakeTeConfig(int LevelNumber) {
  engine::log::info(std::to_string(LevelNumber));
  // Takes the asset index itself, with no shift: 3 loads "Config/Level_3".
  loadLevelAsset(LevelNumber);
}

void GameMain::LoadAllDataToDaTing() {
  if (!Assets) return engine::log::missing(gameObject(), "the asset store", "the hall's tables are not loaded");
  // Each asset loads on its own: one that is missing or broken leaves only what needs it off.
  configFailures.clear();
  // Assigns only the ConfigSet base, replacing all its tables at once; the managers and the level
  // held by this object are untouched.
  static_cast<config::ConfigSet&>(*this) = config::loadConfigSetPartly(*Assets, configFailures);
  // Set even when some assets failed; configFailures tells which ones.
  configLoaded = true;
  for (const auto& [path, why] : configFailures)
    engine::log::error(fmt::format("configuration asset {} not loaded; what needs it stays off: {}", path, why));
}

// The prop, interface and skin assets come with the start-up set; these reload one each.
void GameMain::LoadDaoJuConfig() {
  if (!Assets || configLoaded) return;
  if (auto a = config::tryLoad<DaoJuConfig>(*Assets, "DaoJuConfig/DaoJu")) tmpDaoJuConfig = std::move(*a);
}

void GameMain::LoadUIConfig() {
  if (!Assets || configLoaded) return;
  if (auto a = config::tryLoad<UIConfig>(*Assets, "UIConfig/UIConfig")) tmpUIConfig = std::move(*a);
}

void GameMain::LoadJueSeConfig() {
  if (!Assets || configLoaded) return;
  if (auto a = config::tryLoad<PiFuConfig>(*Assets, "PifuConfig/PiFu")) tmpPiFuConfig = std::move(*a);
}

void GameMain::ShowGuangGaoTime() {
  // Shows the no-network message only while ads are not ready and the message component exists.
  if (!ADInitReady && UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow("您的手机未联网，请连接网络");
}

int GameMain::GetOutShowNumber() {
  // Summed in 64 bits so that adding many outputs cannot overflow, then clamped on return: a total
  // of 3,000,000,000 comes back as 2,147,483,647.
  int64_t sum = 0;
  auto add = [&](const auto& rows, int level) {
    // A level with no row adds nothing.
    if (const auto* r = config::incomeRow(rows, level)) sum += r->output;
  };
  add(tmpATMData.dataArray, HuoAllData::ShowATMLevel());
  // The drop is looked up by the saved game level through perLevelRow, unlike the shop and staff
  // levels around it.
  if (const auto* drop = config::perLevelRow(tmpShowGKDiaoLUo.dataArray, HuoAllData::ShowLeves())) sum += drop->output;
  add(tmpShowCoffee.dataArray, HuoAllData::ShowCoffeeLevel());
  add(tmpShowCoffeePeo.dataArray, HuoAllData::ShowCoffeePeoLevel());
  add(tmpShowPiaoConfig.dataArray, HuoAllData::ShowShouPiaoLevel());
  add(tmpShowXiaoMaiDian.dataArray, HuoAllData::ShowXMDPuLevel());
  add(tmpShowXiaoMaiDianPeo.dataArray, HuoAllData::ShowXMDPeoLevel());
  add(tmpShowTeChanDian.dataArray, HuoAllData::ShowTeChanDianLevel());
  add(tmpShowTeChanDianPeo.dataArray, HuoAllData::ShowTeChanDianPeoLevel());
  add(tmpShowKFC.dataArray, HuoAllData::ShowKFCLevel());
  add(tmpShowKFCPeo.dataArray, HuoAllData::ShowKFCPeoLevel());
  add(tmpShowCp.dataArray, HuoAllData::ShowChaPuLevel());
  add(tmpShowCPPeo.dataArray, HuoAllData::ShowChaPuPeoLevel());
  return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::chrono::system_clock::time_point GameMain::GetNetDateTime() { return world().service<NetTime>().now(); }

void GameMain::LoadErrorCDStart() {
  // The thirty-second countdown has no caller in the game.
  if (CanShowJili) return;
  TotalTime = 30;
  // Set before the routine starts, so a second call cannot run another countdown beside it.
  CanShowJili = true;
  startRoutine(errorCountdown());
}

engine::Routine GameMain::errorCountdown() {
  // From 30 it logs 30 down to 0. The zero branch runs after the thirtieth wait; one more pass
  // then logs 0, waits and leaves at -1.
  while (TotalTime >= 0) {
    engine::log::info(fmt::format("{}", TotalTime));
    co_await engine::waitSeconds(1);
    TotalTime -= 1;
    if (TotalTime == 0) {
      bool sdkDown = !ADInitReady || (SDKToZentry::ins && SDKToZentry::ins->CanShowRewardAd);
      if (sdkDown) {
        if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow("您的手机未联网，请连接网络");
      } else {
        // Lets LoadErrorCDStart run again; in the other branch the flag stays set and further
        // calls return at once.
        CanShowJili = false;
      }
    }
  }
}
