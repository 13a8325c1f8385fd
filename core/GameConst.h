#pragma once
// Addresses of the statistics server (present, unused by this game) and the game's kind ids.
// The server's host is a setting.
#include <string>
#include <vector>

class GameConst {
 public:
  GameConst() = delete;

  // The statistics server's message address: the host, port 8830 and the fixed path.
  static std::string GameDataUrl();
  // The advertising rule addresses, formatted on first read with 1, 1 and "Android".
  static const std::vector<std::string>& ADCfgUrl();
  static constexpr int GameKind = 1;
  static constexpr int Platfrom = 1;

  // The server as scheme and host, e.g. "http://stats.local"; changing it drops the formatted list.
  static void setServerHost(std::string host);
  static const std::string& serverHost();

 private:
  static std::string host_;
  static std::vector<std::string> adCfgUrl_;
  static bool adCfgUrlFormatted_;
};
