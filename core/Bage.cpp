/*
 * Looks up a passenger type's bag path: the small types by case, two of the special visitors in
 * the default branch.
 */
#include "core/Bage.h"

#include "core/ALLenum.h"

std::optional<std::string_view> Bage::ForType(int type) {
  switch (type) {
    case 0: return Case0;
    case 1: return Case1;
    case 2: return Case2;
    case 5: return Case5;
    case 7: return Case7;
    case 9: return Case9;
    case 11: return Case11;
    case 12: return Case12;
    default:
      if (isVisitor(type, SpecialVisitor::GiftBox)) return CaseLiHe;
      if (isVisitor(type, SpecialVisitor::Thief)) return Casexiaotou;
      // Type 3 ends here, as does Wealthy's 10086.
      return std::nullopt;
  }
}
