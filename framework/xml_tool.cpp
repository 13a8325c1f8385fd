/*
 * Reads typed attributes for XML configuration classes, turns a parser offset into a line and
 * column, and converts the sample talent configuration to and from XML. ReadXml passes each field
 * through ReadAttribute, so a bad number ends the load with an XmlError, while a missing attribute
 * leaves the new record's default.
 */
#include "framework/xml_tool.h"

#include <charconv>

namespace VURovev::Common {

void XmlTool::ReadAttribute(const pugi::xml_node& node, const char* name, int& field) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return;
  std::string text = a.value();
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be one int: "12a" stops early, " 5" does not begin with a number, and
  // 3000000000 is out of range. The field is still untouched when this throws.
  if (ec != std::errc() || end != text.data() + text.size())
    throw XmlError("<" + std::string(node.name()) + "> attribute " + name + " is not a whole number: \"" + text + "\"");
  field = v;
}

void XmlTool::ReadAttribute(const pugi::xml_node& node, const char* name, std::string& field) {
  if (pugi::xml_attribute a = node.attribute(name)) field = a.value();
}

std::string XmlTool::position(const std::string& text, ptrdiff_t offset) {
  int line = 1, column = 1;
  for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace VURovev::Common

namespace XmlToolExample {

using VURovev::Common::XmlTool;

// The names must match those in ReadXml letter for letter, "Kind" for a talent but "kind" for a
// random skill; a mismatch would raise no error, as the attribute would just count as missing.
void TalentCfg::WriteXml(pugi::xml_node& root) const {
  pugi::xml_node role = root.append_child("RoleTalent");
  for (const Talent& t : talents) {
    pugi::xml_node n = role.append_child("Talent");
    n.append_attribute("Kind") = t.kind;
    n.append_attribute("SkillOpenGrade") = t.SkillOpenGrade.c_str();
    n.append_attribute("SkillSwitch") = t.SkillSwitch.c_str();
    n.append_attribute("IsFixedSkill") = t.IsFixedSkill.c_str();
    n.append_attribute("FixedSkillID") = t.FixedSkillID.c_str();
    n.append_attribute("skillName") = t.skillName.c_str();
  }
  pugi::xml_node random = root.append_child("Random");
  for (const RandomSkill& s : randomSkills) {
    pugi::xml_node n = random.append_child("RandomSkill");
    n.append_attribute("roleid") = s.roleid;
    n.append_attribute("kind") = s.kind;
    n.append_attribute("name") = s.name.c_str();
    n.append_attribute("unlocked") = s.unlocked;
    n.append_attribute("skillType") = s.skillType;
    n.append_attribute("intrduce") = s.intrduce.c_str();
    n.append_attribute("grade") = s.grade.c_str();
  }
}

// Old records go first, so a second read replaces them. After an XmlError the records read so far
// remain in the object; LoadFromXml does not return such an object.
void TalentCfg::ReadXml(const pugi::xml_node& root) {
  talents.clear();
  randomSkills.clear();
  for (pugi::xml_node n : root.child("RoleTalent").children("Talent")) {
    Talent t;
    XmlTool::ReadAttribute(n, "Kind", t.kind);
    XmlTool::ReadAttribute(n, "SkillOpenGrade", t.SkillOpenGrade);
    XmlTool::ReadAttribute(n, "SkillSwitch", t.SkillSwitch);
    XmlTool::ReadAttribute(n, "IsFixedSkill", t.IsFixedSkill);
    XmlTool::ReadAttribute(n, "FixedSkillID", t.FixedSkillID);
    XmlTool::ReadAttribute(n, "skillName", t.skillName);
    talents.push_back(std::move(t));
  }
  // Without a <Random> element child gives a null node, whose children are an empty range, so the
  // list stays empty.
  for (pugi::xml_node n : root.child("Random").children("RandomSkill")) {
    RandomSkill s;
    XmlTool::ReadAttribute(n, "roleid", s.roleid);
    XmlTool::ReadAttribute(n, "kind", s.kind);
    XmlTool::ReadAttribute(n, "name", s.name);
    XmlTool::ReadAttribute(n, "unlocked", s.unlocked);
    XmlTool::ReadAttribute(n, "skillType", s.skillType);
    XmlTool::ReadAttribute(n, "intrduce", s.intrduce);
    XmlTool::ReadAttribute(n, "grade", s.grade);
    randomSkills.push_back(std::move(s));
  }
}

}  // namespace XmlToolExample
