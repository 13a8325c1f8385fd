#pragma once
// An SQLite storage layer for tests: it hands everything to the default layer, except that while
// writes are switched off every write and truncation fails the way a full disk does.
namespace test_support {

struct FailingVfs {
  // The layer's name for PrefsStore::OpenOptions::vfs; registered on first use.
  static const char* name();
  static void failWrites(bool on);
};

}  // namespace test_support
