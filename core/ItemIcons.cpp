/*
 * Looks up an item's sprite name in a switch of string literals, so the returned view stays valid
 * for the whole run.
 */
#include "core/ItemIcons.h"

std::string_view itemIconSprite(int itemId) {
  switch (itemId) {
    case 1001: return "NewUI/Icon/Gold";
    case 1002: return "NewUI/Icon/Diamond";
    case 1003: return "NewUI/Icon/Wood";
    case 1004: return "NewUI/Icon/FragmentRole";
    case 1005: return "NewUI/Icon/FragmentBasic";
    case 1006: return "NewUI/Icon/FragmentAdvanced";
    case 1030:
    case 1031: return "NewUI/Icon/Stage";
    default: return {};
  }
}
