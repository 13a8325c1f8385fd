// The difficulty curve of the shipped levels, played as a player would: a player who does nothing
// shows when the rival finishes, the scripted player with the planned abilities how far ahead of
// it the player's train arrives. With STATION_BALANCE_TABLE naming a file the table is written
// there; a file holding the table's markers (minigame/README.md) gets it between them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "minigame/match_world.h"

namespace {

// Seconds from the start signal to the first log line ending in `what`.
std::optional<double> secondsTo(const std::vector<std::string>& log, const std::string& what) {
  std::optional<int> start;
  for (const auto& line : log) {
    auto space = line.find(' ');
    int frame = std::stoi(line.substr(0, space));
    std::string event = line.substr(space + 1);
    if (event == "start") start = frame;
    if (event == what && start) return (frame - *start) / 60.0;
  }
  return std::nullopt;
}

struct LevelRow {
  int level;
  double rivalFinish;   // seconds after the start, against a player who does nothing
  double playerFinish;  // the scripted player with the planned abilities
  double margin() const { return rivalFinish - playerFinish; }
};

LevelRow measure(int level) {
  LevelRow row{level, 0, 0};
  {
    MatchWorld game(level);
    EXPECT_TRUE(game.enter());
    auto r = game.play(true);
    EXPECT_TRUE(r.lost);
    row.rivalFinish = secondsTo(r.log, "loss").value_or(1e9);
  }
  {
    MatchWorld game(level, true);
    EXPECT_TRUE(game.enter());
    auto r = game.play();
    EXPECT_TRUE(r.won);
    row.playerFinish = secondsTo(r.log, "finish 1").value_or(1e9);
  }
  return row;
}

TEST(Balance, TheRivalNeverGetsSlowerAndThePlannedPlayersLeadNarrowsSmoothly) {
  std::vector<LevelRow> rows;
  for (int level = 1; level <= 21; ++level) rows.push_back(measure(level));

  std::string table = "| level | rival finishes (s) | planned player finishes (s) | margin (s) |\n|---|---|---|---|\n";
  for (const auto& r : rows)
    table += fmt::format("| {} | {:.1f} | {:.1f} | {:.1f} |\n", r.level, r.rivalFinish, r.playerFinish, r.margin());
  if (const char* out = std::getenv("STATION_BALANCE_TABLE")) {
    const std::string begin = "<!-- balance table: written by the balance test -->\n", end = "<!-- end of the balance table -->";
    std::string text;
    if (std::ifstream in(out); in) text.assign(std::istreambuf_iterator<char>(in), {});
    auto from = text.find(begin), to = text.find(end);
    if (from != std::string::npos && to != std::string::npos && to > from)
      text.replace(from + begin.size(), to - from - begin.size(), table);
    else
      text = table;
    std::ofstream(out) << text;
  }
  SCOPED_TRACE(table);

  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(rows[i].level));
    EXPECT_GT(rows[i].margin(), 0.5) << "the planned abilities win with room to spare";
    if (i == 0) continue;
    EXPECT_LE(rows[i].rivalFinish, rows[i - 1].rivalFinish) << "the rival is never slower than on the level before";
    EXPECT_LE(rows[i].margin(), rows[i - 1].margin() + 0.5) << "the lead does not grow back";
    EXPECT_GE(rows[i].margin(), rows[i - 1].margin() - 1.5) << "nor drop all at once";
  }
}

}  // namespace
