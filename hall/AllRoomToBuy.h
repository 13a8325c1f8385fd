#pragma once
// The room a passenger heads for after security.
enum class AllRoomToBuy : int {
  RoomToKFCmain = 0,
  RoomToCoffeeMain = 1,
  RoomToTeChanDian = 2,
  RoomToChaPuMain = 3,
  RoomToXiaoMaiDian = 4,
  RoomToMaiPiao = 5,  // the ticket office
  nullRoom = 6,       // no shop open
};
