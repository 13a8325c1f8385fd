#pragma once
// The program's log channels and the routine that names them and switches every one on.
#include <cstdint>

class LogHelper {
 public:
  static constexpr uint32_t ZQA = 1;
  static constexpr uint32_t ZQB = 2;
  static constexpr uint32_t ZQC = 3;  // the bits of ZQA and ZQB together
  static constexpr uint32_t Net = 0x10000;
  static constexpr uint32_t CLIENT_HOT = 0x20000;
  static constexpr uint32_t SYS = 0x40000;
  static constexpr uint32_t NOLOG = 0;
  static constexpr uint32_t ALLLOG = 0xFFFFFFFF;
  // The audio manager's channel; it has no name.
  static constexpr uint32_t Audio = 0x80000000;

  static void Init();
  static void OnGameOver();
};
