/*
 * Fills ADCLASSNAMEFORMAT with the kind's class name first and the network's name second.
 */
#include "framework/ads/network_ad.h"

#include "framework/xdebug.h"

namespace VURovev::AD {

std::string AdClassName(ADType kind, ADMgrType network) {
  return XDebug::FormatIndexed(ADMgr::ADCLASSNAMEFORMAT,
                               {std::string(ADKindClassName(kind)), std::string(ADMgrTypeName(network))});
}

}  // namespace VURovev::AD
