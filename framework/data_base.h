#pragma once
// The id constants of the statistics and ranking server and the base of its request messages.
#include <cstdint>
#include <string>

#include "framework/json_message.h"

namespace KRGame::Base {

namespace MessageID {
inline constexpr uint32_t MainID_User = 1;
inline constexpr uint32_t MainID_Game = 2;
inline constexpr uint32_t SubID_RankSend = 5;
inline constexpr uint32_t SubID_RankQuest = 6;
inline constexpr uint32_t SubID_RankSendCountryID = 7;
inline constexpr uint32_t SubID_RankSendNickName = 8;
}  // namespace MessageID

class DataBase : public VURovev::Common::JsonMessage {
 public:
  DataBase();
  int32_t KindID = 1;
  int32_t TypeID = 1;
  std::string Machine;
  MESSAGE_FIELDS(KindID, TypeID, Machine)
};

}  // namespace KRGame::Base
