/*
 * Sends scores, list queries and profile changes to the ranking server and takes in the answers.
 * Requests leave through the shared NetMgr, stamped with the machine id by their constructors.
 * Answers come back to the three listeners, which decode them, update the stored country or
 * nickname and then tell the owner through its callbacks.
 */
#include "core/RankConnect.h"

#include "framework/common_tool.h"
#include "framework/net_mgr.h"

using KRGame::Base::MessageID::MainID_Game;
using KRGame::Base::MessageID::SubID_RankQuest;
using KRGame::Base::MessageID::SubID_RankSendCountryID;
using KRGame::Base::MessageID::SubID_RankSendNickName;
using VURovev::Common::CommonTool;

GameRank::GameRank() : Machine(CommonTool::GetMachineID()) {}
GameRank::GameRank(std::string nickname, int ranktype, float value)
    : Machine(CommonTool::GetMachineID()), NickName(std::move(nickname)), RankType(ranktype), Num(value) {}
PlayerRankDataQuest::PlayerRankDataQuest(int type) : Machine(CommonTool::GetMachineID()), rankType(type) {}
GameRankCountry::GameRankCountry(int country) : Machine(CommonTool::GetMachineID()), CountryID(country) {}
GameRankNickName::GameRankNickName(std::string nick) : Machine(CommonTool::GetMachineID()), NickName(std::move(nick)) {}

// The listeners hold a pointer to this object, which is why the class cannot be copied and the
// destructor must remove them.
RankConnect::RankConnect(VURovev::Common::NetMgr& net, int country, std::string nick)
    : nickName(std::move(nick)), countryID(country), net_(net) {
  net_.RegisterListener(MainID_Game, SubID_RankQuest, {this, &RankConnect::RankQuestCallBack});
  net_.RegisterListener(MainID_Game, SubID_RankSendCountryID, {this, &RankConnect::CountryBack});
  net_.RegisterListener(MainID_Game, SubID_RankSendNickName, {this, &RankConnect::NickNameBack});
}

RankConnect::~RankConnect() {
  net_.UnRegisterListener(MainID_Game, SubID_RankQuest);
  net_.UnRegisterListener(MainID_Game, SubID_RankSendCountryID);
  net_.UnRegisterListener(MainID_Game, SubID_RankSendNickName);
}

// The arguments change places here: GameRank takes the type before the value. No listener is
// registered for this upload, so its outcome is not reported.
void RankConnect::SendRequest(float value, int type) { net_.Send(GameRank(nickName, type, value)); }

void RankConnect::SendQuest(int type) { net_.Quest(PlayerRankDataQuest(type)); }

// The new country is stored before the server answers. A readable answer then overwrites it with
// the server's own value; without one, the local choice stays.
void RankConnect::SendCountryID(int country) {
  countryID = country;
  net_.Quest(GameRankCountry(country));
}

void RankConnect::SendNickname(const std::string& nick) {
  nickName = nick;
  net_.Quest(GameRankNickName(nick));
}

// No body reaches the owner as nullopt, so it can stop waiting; a decoded list is passed on.
void RankConnect::RankQuestCallBack(const std::optional<VURovev::Common::Bytes>& data) {
  if (!data) {
    if (afterGetResult) afterGetResult(std::nullopt);
    return;
  }
  auto list = VURovev::Common::JsonMessage::Deserialize<GameRankList>(data);  // unreadable: logged
  if (list && afterGetResult) afterGetResult(list);
}

void RankConnect::CountryBack(const std::optional<VURovev::Common::Bytes>& data) {
  if (!data) return;  // no reply (offline): the country stays as it was
  // The leading :: is needed, since inside this class the plain name finds the member function,
  // not the message type.
  auto back = VURovev::Common::JsonMessage::Deserialize<::CountryBack>(data);
  if (!back) return;  // unreadable: logged
  // Stored before the callback runs, so an owner reading countryID inside it already sees the
  // confirmed value.
  countryID = back->CountryID;
  if (changeCountry) changeCountry(countryID);
}

void RankConnect::NickNameBack(const std::optional<VURovev::Common::Bytes>& data) {
  if (!data) return;  // no reply (offline): the name stays as it was
  auto back = VURovev::Common::JsonMessage::Deserialize<::NickNameBack>(data);
  if (!back) return;  // unreadable: logged
  nickName = back->NickName;
  if (changeNickName) changeNickName(nickName);
}
