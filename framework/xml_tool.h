#pragma once
// The two XML conversions of a configuration object, and a sample configuration class read from
// XML. A class takes part by naming its root element and writing and reading its own content:
//
//   static constexpr const char* XmlRoot = "TalentConfig";
//   void WriteXml(pugi::xml_node& root) const;
//   void ReadXml(const pugi::xml_node& root);   // throws XmlError on content it cannot read
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/cfg_attribute.h"

namespace VURovev::Common {

// XML that cannot be read; the message says what and where.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
concept XmlConfig = requires(T& t, const T& c, pugi::xml_node& n, const pugi::xml_node& cn) {
  { T::XmlRoot };
  c.WriteXml(n);
  t.ReadXml(cn);
};

class XmlTool {
 public:
  // No text for no object. The root element is xmlRootName, or the class's own when that is empty.
  template <XmlConfig T>
  static std::optional<std::string> SaveToXml(const T* sourceObj, const std::string& xmlRootName = {}) {
    if (!sourceObj) return std::nullopt;
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(xmlRootName.empty() ? T::XmlRoot : xmlRootName.c_str());
    sourceObj->WriteXml(root);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
  }

  // Null for an empty text. The root element must be the class's own; whereWhat names the source
  // in errors.
  template <XmlConfig T>
  static std::shared_ptr<T> LoadFromXml(const std::string& xml, const std::string& whereWhat = "XML text") {
    if (xml.empty()) return nullptr;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
      throw XmlError(whereWhat + ": " + parsed.description() + " at " + position(xml, parsed.offset));
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != T::XmlRoot)
      throw XmlError(whereWhat + ": the root element is <" + root.name() + ">, expected <" + T::XmlRoot + ">");
    auto made = std::make_shared<T>();
    try {
      made->ReadXml(root);
    } catch (const XmlError& e) {
      throw XmlError(whereWhat + ": " + e.what());
    }
    return made;
  }

  // Reading attributes for ReadXml: a missing attribute keeps the field's value; an int that is
  // not one throws XmlError naming the element and the attribute.
  static void ReadAttribute(const pugi::xml_node& node, const char* name, int& field);
  static void ReadAttribute(const pugi::xml_node& node, const char* name, std::string& field);

 private:
  static std::string position(const std::string& text, ptrdiff_t offset);
};

}  // namespace VURovev::Common

namespace XmlToolExample {

struct Talent {
  int kind = 0;
  std::string SkillOpenGrade;
  std::string SkillSwitch;
  std::string IsFixedSkill;
  std::string FixedSkillID;
  std::string skillName;
};

struct RandomSkill {
  int roleid = 0;
  int kind = 0;
  std::string name;
  int unlocked = 0;
  int skillType = 0;
  std::string intrduce;
  std::string grade;
};

// The sample configuration read from "Assets/VURovev/ConfigTools/TalentConfig.xml".
struct TalentCfg {
  CFG_ATTRIBUTE(TalentCfg, "Assets/VURovev/ConfigTools/TalentConfig.xml");
  static constexpr const char* XmlRoot = "TalentConfig";
  std::vector<Talent> talents;            // <RoleTalent><Talent .../>...</RoleTalent>
  std::vector<RandomSkill> randomSkills;  // <Random><RandomSkill .../>...</Random>
  void Init() {}
  void WriteXml(pugi::xml_node& root) const;
  void ReadXml(const pugi::xml_node& root);
};

}  // namespace XmlToolExample
