#pragma once
// One process per data folder: a lock on "<folder>/station.lock", taken at start and held for the
// whole run, and one per save file (its own inode, so links to it count). The system releases it when the process ends in any way, so a crash never leaves a
// folder locked. The file names the holder (process id and program), for the message a second
// process gives.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
 public:
  // Takes the lock without waiting. Null when it cannot: `problem` then says why, naming the
  // process that holds it when another one does.
  static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& folder, const std::string& program,
                                              std::string& problem);
  // Locks the save file itself, whatever names reach it: a second data folder whose save is a
  // link to this one (symbolic or hard) finds it held. The file is made when missing. Null with
  // `problem` set when another process holds it; a file this process may not even read is not
  // locked (and not an error here: opening the save then says why it cannot be used).
  static std::unique_ptr<DataDirLock> acquireFile(const std::filesystem::path& file, std::string& problem,
                                                  bool& held);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  const std::filesystem::path& file() const { return file_; }
  static constexpr const char* kFileName = "station.lock";

 private:
  DataDirLock() = default;
  int fd_ = -1;
  std::filesystem::path file_;
};

}  // namespace engine
