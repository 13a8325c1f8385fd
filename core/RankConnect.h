/*
 * Defines the messages exchanged with the ranking server and the client that sends and receives
 * them. Request types carry a main and sub id through MESSAGE_ID; reply types carry none, because
 * the listener that receives the bytes already knows which type to decode. A country, nickname or
 * list reply is listened for under the same sub id as its request. Each message names its members
 * in MESSAGE_FIELDS, so a new member has to be added there as well.
 */
#pragma once
// The ranking client: uploads scores, asks for ranking lists and sets the player's country and
// nickname on the statistics and ranking server through the message channel, keeping the country
// and nickname the server confirms. It registers its three reply listeners when made and takes
// them away when it goes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/data_base.h"
#include "framework/json_message.h"

namespace VURovev::Common {
// A forward declaration is enough, as this header uses NetMgr by reference alone.
class NetMgr;
}

// The send methods take a plain int and a scoped enum does not convert by itself, so callers cast:
// RankType::Star goes out as 2.
enum class RankType : int32_t { Score = 1, Star = 2 };

// One score upload, built by RankConnect::SendRequest with the nickname held at that moment.
struct GameRank : VURovev::Common::JsonMessage {
  MESSAGE_ID(GameRank, KRGame::Base::MessageID::MainID_Game, KRGame::Base::MessageID::SubID_RankSend)
  GameRank();
  GameRank(std::string nickname, int ranktype, float value);
  int32_t KindID = 1;
  std::string Machine;
  std::string NickName;
  // Hides the enum of the same name inside this struct, so the enum needs a leading :: here.
  int32_t RankType = 0;
  float Num = 0;
  MESSAGE_FIELDS(KindID, Machine, NickName, RankType, Num)
};

// Asks for one list by type; the answer is decoded as GameRankList.
struct PlayerRankDataQuest : VURovev::Common::JsonMessage {
  MESSAGE_ID(PlayerRankDataQuest, KRGame::Base::MessageID::MainID_Game, KRGame::Base::MessageID::SubID_RankQuest)
  explicit PlayerRankDataQuest(int type = 0);
  int32_t KindID = 1;
  std::string Machine;
  int32_t rankType = 0;
  MESSAGE_FIELDS(KindID, Machine, rankType)
};

struct GameRankCountry : VURovev::Common::JsonMessage {
  MESSAGE_ID(GameRankCountry, KRGame::Base::MessageID::MainID_Game, KRGame::Base::MessageID::SubID_RankSendCountryID)
  explicit GameRankCountry(int country = 0);
  int32_t KindID = 1;
  std::string Machine;
  int32_t CountryID = 0;
  MESSAGE_FIELDS(KindID, Machine, CountryID)
};

struct GameRankNickName : VURovev::Common::JsonMessage {
  MESSAGE_ID(GameRankNickName, KRGame::Base::MessageID::MainID_Game, KRGame::Base::MessageID::SubID_RankSendNickName)
  explicit GameRankNickName(std::string nick = {});
  int32_t KindID = 1;
  std::string Machine;
  std::string NickName;
  MESSAGE_FIELDS(KindID, Machine, NickName)
};

// A row of GameRankList. It has no JsonMessage base because it travels inside the list and is not
// sent by itself.
struct GameRankListInfo {
  int32_t Rank = 0;
  std::string NickName;
  float Num = 0;
  int32_t CountryID = 0;
  std::string Machine;
  MESSAGE_FIELDS(Rank, NickName, Num, CountryID, Machine)
};

// The rows of a ranking, with one further entry in the User fields that is separate from them.
struct GameRankList : VURovev::Common::JsonMessage {
  std::vector<GameRankListInfo> list;
  int32_t UserRank = 0;
  std::string UserNickName;
  float UserNum = 0;
  int32_t UserCountryID = 0;
  int32_t RankType = 0;
  MESSAGE_FIELDS(list, UserRank, UserNickName, UserNum, UserCountryID, RankType)
};

// Shares its name with a RankConnect method, so code inside that class must write ::CountryBack.
struct CountryBack : VURovev::Common::JsonMessage {
  int32_t KindID = 0;
  std::string Machine;
  int32_t CountryID = 0;
  MESSAGE_FIELDS(KindID, Machine, CountryID)
};

// As with CountryBack, the method of the same name hides this type inside RankConnect.
struct NickNameBack : VURovev::Common::JsonMessage {
  int32_t KindID = 0;
  std::string Machine;
  std::string NickName;
  MESSAGE_FIELDS(KindID, Machine, NickName)
};

class RankConnect {
 public:
  RankConnect(VURovev::Common::NetMgr& net, int country, std::string nick);
  ~RankConnect();
  RankConnect(const RankConnect&) = delete;
  RankConnect& operator=(const RankConnect&) = delete;

  // Goes out with each score upload. SendNickname changes it at once and a readable reply replaces
  // it.
  std::string nickName;
  int32_t countryID = 0;
  // A list reply without body gives none; an unreadable one is logged and calls nothing.
  std::function<void(const std::optional<GameRankList>&)> afterGetResult;
  // Runs after a readable reply has been stored, not when the change is sent; it may be left
  // empty.
  std::function<void(int)> changeCountry;
  std::function<void(const std::string&)> changeNickName;

  // Value first, type second. int and float convert to each other silently, so swapped arguments
  // would still compile.
  void SendRequest(float value, int type);
  void SendQuest(int type);
  void SendCountryID(int countryID);
  void SendNickname(const std::string& nickName);

  // The reply handlers receive nullopt when no reply body came.
  void RankQuestCallBack(const std::optional<VURovev::Common::Bytes>& data);
  void CountryBack(const std::optional<VURovev::Common::Bytes>& data);
  void NickNameBack(const std::optional<VURovev::Common::Bytes>& data);

 private:
  // Must outlive this object, because the destructor still calls it to remove the listeners.
  VURovev::Common::NetMgr& net_;
};
