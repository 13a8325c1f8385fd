#pragma once
// Every configuration asset the game loads at start-up, by the name of the GameMain field that
// holds it, with the resource path it is loaded from.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/all_out_data_config.h"
#include "core/config/daoju_config.h"
#include "core/config/people_config.h"
#include "core/config/pifu_config.h"
#include "core/config/tables.h"
#include "core/config/ui_config.h"
#include "engine/assets.h"

namespace config {

struct ConfigSet {
  ExcelLineManageToATM tmpATMData;
  ExcelLineManage tmpAnJianData;
  ExcelLineManageToShou tmpShowPiaoConfig;
  AllOutDataConfig tmpALLDataTOConfig;
  ExcelLineManageToKFC tmpShowKFC;
  ExcelLineManageToKFCPeople tmpShowKFCPeo;
  ExcelLineManageToKaFei tmpShowCoffee;
  ExcelLineManageToKaFeiDianYuan tmpShowCoffeePeo;
  ExcelLineManageToGKJinDu tmpShowGKJinDu;
  ExcelLineManageToGKYangCheng tmpShowGKYangCheng;
  ExcelLineManageToGKDiaoLuo tmpShowGKDiaoLUo;
  ExcelLineManageToTXWp tmpShowTeChanWuPian;
  ExcelLineManageToTX tmpShowTeChanDian;
  ExcelLineManageToTXPeoPle tmpShowTeChanDianPeo;
  ExcelLineManageToCSB tmpShowCp;
  ExcelLineManageToCSBPeople tmpShowCPPeo;
  ExcelLineManageToXiaoMaiDian tmpShowXiaoMaiDian;
  ExcelLineManageToXiaoMaiDianDianYuan tmpShowXiaoMaiDianPeo;
  ExcelLineManageToJuSeShengJi tmpShowJSSJ;
  ExcelLineManageToWuPian tmpShowWP;
  ExcelLineManageToQianDao tmpShowQD;
  ExcelLineManageToGG tmpShowGG;
  ExcelLineManageToRenWu tmpRenWu1;  // daily task pool
  ExcelLineManageToRenWu tmpRenWu2;  // main tasks
  ExcelLineManageToRenWu tmpRenWu3;  // achievements
  ExcelLineManageToXinShouTxt tmpXSYD;
  DaoJuConfig tmpDaoJuConfig;
  UIConfig tmpUIConfig;
  PiFuConfig tmpPiFuConfig;
  // The hall's templates ship with the hall; checked against the staff rows when present.
  std::optional<AllPeoPleConfig> tmpNPCConfig;
};

// fn(resourcePath, table) for the 25 converted tables, in the game's load order.
template <class Set, class Fn>
void forEachTable(Set& s, Fn&& fn) {
  fn(std::string_view("Release/ATM"), s.tmpATMData);
  fn(std::string_view("Release/AnJian"), s.tmpAnJianData);
  fn(std::string_view("Release/ShowPiao"), s.tmpShowPiaoConfig);
  fn(std::string_view("Release/KFC"), s.tmpShowKFC);
  fn(std::string_view("Release/KFCPeo"), s.tmpShowKFCPeo);
  fn(std::string_view("Release/CoffeeShop"), s.tmpShowCoffee);
  fn(std::string_view("Release/CoffeePeopLe"), s.tmpShowCoffeePeo);
  fn(std::string_view("Release/GKJinDu"), s.tmpShowGKJinDu);
  fn(std::string_view("Release/GKYangCheng"), s.tmpShowGKYangCheng);
  fn(std::string_view("Release/GKDiaoLuo"), s.tmpShowGKDiaoLUo);
  fn(std::string_view("Release/TeChanDianWP"), s.tmpShowTeChanWuPian);
  fn(std::string_view("Release/TeChanDian"), s.tmpShowTeChanDian);
  fn(std::string_view("Release/TeChanDianPeoPle"), s.tmpShowTeChanDianPeo);
  fn(std::string_view("Release/CSB"), s.tmpShowCp);
  fn(std::string_view("Release/CSBPeoPle"), s.tmpShowCPPeo);
  fn(std::string_view("Release/XiaoMaiDian"), s.tmpShowXiaoMaiDian);
  fn(std::string_view("Release/XiaoMaiDianPeoPle"), s.tmpShowXiaoMaiDianPeo);
  fn(std::string_view("Release/JSSJ"), s.tmpShowJSSJ);
  fn(std::string_view("Release/WPB"), s.tmpShowWP);
  fn(std::string_view("Release/QDB"), s.tmpShowQD);
  fn(std::string_view("Release/ToGuangGao"), s.tmpShowGG);
  fn(std::string_view("Release/RenWu1"), s.tmpRenWu1);
  fn(std::string_view("Release/RenWu2"), s.tmpRenWu2);
  fn(std::string_view("Release/RenWu3"), s.tmpRenWu3);
  fn(std::string_view("Release/XSYD"), s.tmpXSYD);
}

// fn(resourcePath, asset) for the engine-edited assets loaded at start-up (the passenger
// templates and the level assets aside).
template <class Set, class Fn>
void forEachEditedAsset(Set& s, Fn&& fn) {
  fn(std::string_view("Release/DataToAll"), s.tmpALLDataTOConfig);
  fn(std::string_view("DaoJuConfig/DaoJu"), s.tmpDaoJuConfig);
  fn(std::string_view("UIConfig/UIConfig"), s.tmpUIConfig);
  fn(std::string_view("PifuConfig/PiFu"), s.tmpPiFuConfig);
}

inline constexpr std::string_view kNpcAssetPath = "Release/NPC";

// Loads every asset above; a missing or malformed one throws ConfigError naming it. The
// passenger templates are read only when the asset exists.
ConfigSet loadConfigSet(engine::Assets& assets);
// The game's form: each asset on its own. One that is missing or malformed stays empty and is
// listed in `failures` (resource path -> why), so only what needs it goes without.
ConfigSet loadConfigSetPartly(engine::Assets& assets, std::map<std::string, std::string, std::less<>>& failures);

}  // namespace config
