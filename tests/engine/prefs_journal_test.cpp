// The save's write-ahead log stays small however long the game runs, and every commit still
// survives a reopen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs_store.h"
#include "support/temp_dir.h"

namespace {

TEST(PrefsJournal, TheLogIsFoldedInAndCutBackWhileFramesCommit) {
  test_support::TempDir dir;
  const auto file = dir.path() / "prefs.db";
  const auto wal = std::filesystem::path(file.string() + "-wal");
  uintmax_t largest = 0;
  {
    auto store = engine::PrefsStore::open(file);
    ASSERT_TRUE(store);
    const std::string padding(300, 'x');
    // Several thousand frames of the hall: a few keys change and commit every frame.
    for (int frame = 0; frame < 6000; ++frame) {
      store->setInt("gold", frame);
      store->setString("note" + std::to_string(frame % 20), padding + std::to_string(frame));
      store->commit();
      if (frame % 50 == 0 && std::filesystem::exists(wal)) largest = std::max(largest, std::filesystem::file_size(wal));
    }
    EXPECT_GT(largest, 0u);
    // 64 pages of 4 KiB between folds, and a little room for the frame that crosses the line.
    EXPECT_LE(largest, 320u * 1024u) << "the log grew to " << largest << " bytes";
  }
  auto reopened = engine::PrefsStore::open(file);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->getInt("gold", -1), 5999);
  EXPECT_EQ(reopened->getString("note19", ""), std::string(300, 'x') + "5999");
}

}  // namespace
