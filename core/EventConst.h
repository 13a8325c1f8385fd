#pragma once
// Ids of the events sent on the event bus. The payload type of each is fixed; only receivers
// registered with that payload type get it.
#include <cstdint>

struct EventConst {
  EventConst() = delete;
  // MyAnimationZhu: the player's animation state.
  static constexpr int32_t tmpCanGoChangePeople = 0;
  // bool: player input on (true) or off.
  static constexpr int32_t tmpCloseMeToPlay = 1;
  // Unused.
  static constexpr int32_t tmpCanShowThreeNoPlayer = 2;
  // MyAnimationZhuAI: the rival's animation state.
  static constexpr int32_t tmpCanGoChangeAI = 3;
  // bool, always true: the match is over (win or loss).
  static constexpr int32_t tmpCanCloseUI = 4;
  // int: seconds left of the start countdown.
  static constexpr int32_t TextTime = 5;
  // bool: the rival is drawn but outside the camera view.
  static constexpr int32_t tmpCanSeeAi = 6;
  // bool: true frees the hall camera, false locks it.
  static constexpr int32_t tmpCameraCanGo = 7;
};
