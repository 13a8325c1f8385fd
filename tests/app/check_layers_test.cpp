// The layer check: it passes on this checkout, and fails on a planted upward include or a game
// layer's include of an internal engine header, naming the file and the line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::CommandOutcome;

// The root is quoted for the shell, so a temporary folder with a space in its path still arrives
// as one argument.
Outcome checkLayers(const std::string& root) {
  return test_support::runCommand(std::string(STATION_SOURCE_DIR) + "/scripts/check-layers '" + root + "'");
}

// Runs the check over the real sources, so a forbidden include added anywhere the script looks
// fails this test, with the script's own output as the message.
TEST(CheckLayers, ThisCheckoutPasses) {
  Outcome r = checkLayers(STATION_SOURCE_DIR);
  EXPECT_EQ(r.code, 0) << r.out;
}

TEST(CheckLayers, AnUpwardIncludeFailsWithItsFileAndLine) {
  struct Case {
    const char* file;
    const char* include;
    bool passes;
  };
  // The path of the planted file gives its layer and the include gives the layer it reaches for.
  // The included headers are mostly not planted, so the verdict has to come from the path as
  // written. The refused rows also vary the spelling: a space after the hash, angle brackets and
  // `__has_include`. `hud` and `panels` may include each other, while `core/config` ranks below
  // the rest of `core`.
  const std::vector<Case> cases = {
      {"core/Save.cpp", "#include \"hall/AllRoomMain.h\"", false},
      {"core/Save.h", "#include \"hud/NewUI_Start.h\"", false},
      {"core/config/rows.h", "#include \"core/HuoAllData.h\"", false},
      {"framework/bus.cpp", "#  include \"core/Define.h\"", false},
      {"engine/world.cpp", "#include \"framework/xdebug.h\"", false},
      {"hall/Room.cpp", "#include \"minigame/Level.h\"", false},
      {"minigame/Level.cpp", "#include <panels/Panel.h>", false},
      {"hud/Start.cpp", "#include \"app/assembly/GameLinks.h\"", false},
      {"tools/lib/import.cpp", "#include \"core/HuoAllData.h\"", false},
      {"core/Time.cpp", "#if __has_include(\"hall/HallHud.h\")", false},
      {"hall/Room.cpp", "#include \"core/HuoAllData.h\"", true},
      {"core/Save.cpp", "#include \"core/config/lookups.h\"", true},
      {"hud/Start.cpp", "#include \"panels/Panel.h\"", true},
      {"panels/Panel.cpp", "#include \"hud/NewUI_Start.h\"", true},
      {"tools/lib/import.cpp", "#include \"core/config/tables.h\"", true},
      {"app/assembly/GameScene.cpp", "#include \"hud/NewUI_Start.h\"", true},
      {"app/main.cpp", "#include \"app/assembly/GameLinks.h\"", true},
      {"engine/log.cpp", "#include <fmt/format.h>", true},
      // The engine's internal headers are the engine's alone.
      {"hall/Room.cpp", "#include \"engine/internal/scheduler.h\"", false},
      {"framework/bus.h", "#include <engine/internal/step_list.h>", false},
      {"app/main.cpp", "#include \"engine/internal/main_thread_queue.h\"", false},
      {"hud/Start.cpp", "#if __has_include(\"engine/internal/widget_raycast.h\")", false},
      {"engine/world.h", "#include \"engine/internal/step_list.h\"", true},
      {"engine/ui/event_system.h", "#include \"engine/internal/widget_raycast.h\"", true},
      // The Java side and the class registry behind the SDK's and the registries' public faces.
      {"core/SDKToZentry.cpp", "#include \"engine/internal/java_classes.h\"", false},
      {"framework/ads/ad_mgr.h", "#include \"engine/internal/class_registry.h\"", false},
      {"framework/ads/ad_mgr.h", "#include \"engine/platform/factory_registry.h\"", true},
      {"engine/platform/fake_sdk.cpp", "#include \"engine/internal/java_classes.h\"", true},
      {"core/Save.cpp", "#include \"engine/world.h\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.include);
    // A new tree for each row: several rows plant the same path, such as core/Save.cpp, and a
    // refused include must not be left over for the next one.
    test_support::TempDir dir;
    dir.write("engine/log.h", "#pragma once\n");
    dir.write(c.file, std::string("// planted\n#include \"engine/log.h\"\n") + c.include + "\n");
    Outcome r = checkLayers(dir.path().string());
    if (c.passes) {
      EXPECT_EQ(r.code, 0) << r.out;
    } else {
      // Exactly 1, not just non-zero: a script the shell cannot find ends with 127 and must not
      // pass for a caught include.
      EXPECT_EQ(r.code, 1) << r.out;
      EXPECT_NE(r.out.find(std::string(c.file) + ":3:"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
