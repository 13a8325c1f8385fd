#pragma once
// Names the asset a configuration class is loaded from. Write it inside the class:
//
//   struct TalentCfg { CFG_ATTRIBUTE(TalentCfg, "Assets/VURovev/ConfigTools/TalentConfig.xml"); ... };
//
// The path's ending picks the reader: ".xml", ".json" or ".asset" (a JSON engine asset). A class
// that derives from one with the attribute does not inherit it.
#include <string>

namespace VURovev::Common {

struct CfgAttribute {
  std::string path;
};

}  // namespace VURovev::Common

#define CFG_ATTRIBUTE(Class, Path)                                                        \
  using CfgAttributeOwner = Class;                                                        \
  static ::VURovev::Common::CfgAttribute CfgAttributeOf() { return ::VURovev::Common::CfgAttribute{Path}; }
