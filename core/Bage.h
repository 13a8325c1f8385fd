#pragma once
// The bag template a passenger puts on the security belt, by passenger type.
#include <array>
#include <optional>
#include <string_view>

struct Bage {
  Bage() = delete;
  static constexpr std::string_view Case0 = "DaTing/Bag/0";
  static constexpr std::string_view Case1 = "DaTing/Bag/1";
  static constexpr std::string_view Case2 = "DaTing/Bag/2";
  static constexpr std::string_view Case5 = "DaTing/Bag/5";
  static constexpr std::string_view Case7 = "DaTing/Bag/7";
  static constexpr std::string_view Case9 = "DaTing/Bag/9";
  static constexpr std::string_view Case11 = "DaTing/Bag/11";
  static constexpr std::string_view Case12 = "DaTing/Bag/12";
  static constexpr std::string_view CaseLiHe = "DaTing/Bag/LIHe";       // gift-box visitor, type 99
  static constexpr std::string_view Casexiaotou = "DaTing/Bag/xiaotou";  // thief, type 100

  static constexpr std::array<std::string_view, 10> All = {Case0, Case1,  Case2,    Case5,      Case7,
                                                           Case9, Case11, Case12, CaseLiHe, Casexiaotou};

  // The bag of a passenger type; the other types carry none.
  static std::optional<std::string_view> ForType(int type);
};
