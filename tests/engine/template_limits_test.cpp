// Templates and JSON assets that are malformed in kind or depth: each is the asset's error, naming
// the file and the field, and nothing is left behind.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace {

class Plaque : public engine::Component {
 public:
  int size = 0;
  float width = 0;
  std::vector<float> widths;

 protected:
  void readFields(const engine::TemplateFields& f) override {
    f.read("size", size);
    f.read("width", width);
    f.read("widths", widths);
  }
};
ENGINE_COMPONENT(Plaque);

std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Ten children, each an include of `file`.
std::string tenOf(const std::string& file) {
  std::string kids;
  for (int i = 0; i < 10; ++i) kids += fmt::format(R"({}{{ "include": "{}", "name": "N{}" }})", i ? ", " : "", file, i);
  return kids;
}

class TemplateLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int level = 1; level <= 5; ++level)
      dir.write(fmt::format("Resources/Many/L{}.prefab", level),
                level == 1 ? std::string(R"({ "name": "Leaf" })")
                           : R"({ "name": "Level", "children": [ )" + tenOf(fmt::format("Many/L{}", level - 1)) + " ] }");
    dir.write("Resources/Parts/Frame.prefab",
              R"({ "name": "Frame", "children": [ { "name": "Title", "components": [ { "type": "Plaque" } ] } ] })");
    world.setAssets(&assets);
  }
  test_support::TempDir dir;
  engine::Assets assets{dir.path()};
  engine::World world;
};

TEST_F(TemplateLimits, EveryKindMismatchIsTheTemplatesErrorNamingFileAndField) {
  struct Case {
    const char* file;
    std::string content;
    const char* expect;
  };
  const Case cases[] = {
      {"Bad/RootName", R"({ "name": 5 })", "\"name\" must be a string"},
      {"Bad/ChildName", R"({ "name": "X", "children": [ { "name": [1] } ] })", "\"name\" must be a string"},
      {"Bad/Include", R"({ "name": "X", "children": [ { "include": 3 } ] })", "\"include\" must be a string"},
      {"Bad/RootInclude", R"({ "include": { "a": 1 } })", "\"include\" must be a resource path"},
      {"Bad/IncludedName", R"({ "name": "X", "children": [ { "include": "Bad/RootName" } ] })", "\"name\" must be a string"},
      {"Bad/OverrideKind", R"({ "children": [ { "include": "Parts/Frame", "overrides": { "Title": 3 } } ] })",
       "override 'Title' must be an object"},
      {"Bad/AddedChild", R"({ "children": [ { "include": "Parts/Frame", "children": [ 5 ] } ] })",
       "a child must be a JSON object"},
      {"Bad/Components", R"({ "name": "X", "components": { "type": "Plaque" } })", "\"components\" must be an array"},
      {"Bad/ComponentType", R"({ "name": "X", "components": [ { "type": 1 } ] })", "every component needs a \"type\" string"},
      {"Bad/BigFloat", R"({ "name": "X", "components": [ { "type": "Plaque", "width": 1e300 } ] })",
       "field 'width': must be a number within float range"},
      {"Bad/BigList", R"({ "name": "X", "components": [ { "type": "Plaque", "widths": [1, -1e39] } ] })",
       "field 'widths': must be an array of numbers"},
      {"Bad/BigInt", R"({ "name": "X", "components": [ { "type": "Plaque", "size": 3000000000 } ] })",
       "field 'size': must be an integer"},
      {"Bad/Position", R"({ "name": "X", "position": [1e39, 0, 0] })", "\"position\" must be [x, y, z]"},
      {"Bad/Layer", R"({ "name": "X", "layer": 99999999999 })", "\"layer\" must be an integer"},
      {"Bad/Deep", "{ \"name\": \"X\", \"children\": " + nested(100000) + " }", "nest deeper than 100 levels"},
      // Ten children each including a file of ten children that each include ... : six levels
      // would make a million objects.
      {"Bad/Many", R"({ "name": "X", "children": [ )" + tenOf("Many/L5") + " ] }",
       "the template makes more than 20000 objects"},
      // Found by the template fuzz target: a number no number type holds ended the program.
      {"Bad/HugeNumber", R"({ "name": "X", "layer": 777777777777777777E777777 })", "malformed JSON (" },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dir.write(std::string("Resources/") + c.file + ".prefab", c.content);
    engine::LogCapture log;
    const size_t before = world.objectCount();
    EXPECT_EQ(engine::instantiate(c.file), nullptr);
    ASSERT_FALSE(log.lines().empty());
    const std::string said = log.lines().back().text;
    EXPECT_NE(said.find(c.expect), std::string::npos) << said;
    EXPECT_NE(said.find(".prefab"), std::string::npos) << said;
    EXPECT_EQ(log.lines().back().level, engine::LogLevel::Error);
    world.flushDestroyed();
    EXPECT_EQ(world.objectCount(), before);
  }
}

TEST_F(TemplateLimits, NestingIsLimitedInTheTextAndAcrossIncludes) {
  // The text: refused before parsing, with the place it went too deep.
  try {
    engine::Assets::parseJson("{\n\"a\": " + nested(100000) + "}", "Deep.json");
    FAIL() << "parsed";
  } catch (const engine::AssetError& e) {
    // The opening brace is the first level, so the 100th bracket (column 105) is one too many.
    EXPECT_NE(std::string(e.what()).find("Deep.json:2:105:"), std::string::npos) << e.what();
  }
  EXPECT_NO_THROW(engine::Assets::parseJson(nested(engine::Assets::kMaxJsonDepth), "Fine.json"));
  // Brackets inside texts do not count.
  EXPECT_NO_THROW(engine::Assets::parseJson("[\"" + std::string(500, '[') + "\\\"\"]", "Text.json"));

  // Includes: every file shallow, the chain too deep.
  const int files = static_cast<int>(engine::Template::kMaxDepth) + 5;
  for (int i = 0; i < files; ++i)
    dir.write(fmt::format("Resources/Chain/A{}.prefab", i),
              i + 1 < files ? fmt::format(R"({{ "name": "A{}", "children": [ {{ "include": "Chain/A{}" }} ] }})", i, i + 1)
                            : R"({ "name": "End" })");
  engine::LogCapture log;
  EXPECT_EQ(engine::instantiate("Chain/A0"), nullptr);
  EXPECT_TRUE(log.contains(fmt::format("objects nest deeper than {} levels", engine::Template::kMaxDepth)));

  // Every shipped template and JSON asset stays well inside both limits.
  engine::Assets shipped(engine::Assets::defaultRoot());
  for (const auto& e : std::filesystem::recursive_directory_iterator(shipped.resourcesDir())) {
    const auto ext = e.path().extension();
    if (ext != ".prefab" && ext != ".json" && ext != ".asset") continue;
    const std::string text = engine::Assets::readFile(e.path());
    EXPECT_EQ(engine::Assets::nestingBeyond(text, engine::Assets::kMaxJsonDepth / 4), std::string_view::npos) << e.path();
  }
}

}  // namespace
