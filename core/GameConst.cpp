#include "core/GameConst.h"

#include <fmt/format.h>

std::string GameConst::host_ = "http://localhost";
std::vector<std::string> GameConst::adCfgUrl_;
bool GameConst::adCfgUrlFormatted_ = false;

std::string GameConst::GameDataUrl() { return host_ + ":8830/GameStatic.asmx/GameStaticData"; }

const std::vector<std::string>& GameConst::ADCfgUrl() {
  if (!adCfgUrlFormatted_) {
    // Only the path is a format; the host comes from a setting and is taken as it is.
    adCfgUrl_ = {host_ + ":8830" + fmt::format("/Config/{0}/{1}/ADRuleCfg_{2}.json", 1, 1, "Android")};
    adCfgUrlFormatted_ = true;
  }
  return adCfgUrl_;
}

void GameConst::setServerHost(std::string host) {
  host_ = std::move(host);
  adCfgUrlFormatted_ = false;
}

const std::string& GameConst::serverHost() { return host_; }
