/*
 * Guards a data folder or a single save file with an exclusive flock that is tried once and never
 * waited for. The lock lives as long as the open descriptor, which the returned object owns and
 * closes. acquire also writes its process id and program into the lock file, and readHolder reads
 * them back when the lock turns out to be taken.
 */
#include "engine/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {

namespace {

std::string readHolder(int fd) {
  char buf[256];
  // An empty or unreadable file gives an empty text, and acquire then reports the holder as
  // unnamed.
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  std::string text(buf, static_cast<size_t>(n));
  // "<pid> <program>\n", as written below; anything else is shown as found, on one line.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& folder, const std::string& program,
                                                  std::string& problem) {
  const std::filesystem::path file = folder / kFileName;
  // Opened without O_TRUNC, because the file may still name a process that holds the lock.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = fmt::format("cannot open the lock file {}: {}", file.string(), std::strerror(errno));
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before the later calls, which may change errno.
    const int err = errno;
    if (err == EWOULDBLOCK) {
      std::string holder = readHolder(fd);
      // "4242 hall" gives pid "4242" and name "hall"; without a space the whole text becomes the
      // pid.
      std::string pid = holder.substr(0, holder.find(' '));
      std::string name = pid.size() < holder.size() ? holder.substr(pid.size() + 1) : "";
      problem = holder.empty()
                    ? fmt::format("the data folder {} is in use by another process (lock file {})", folder.string(),
                                  file.string())
                    : fmt::format("the data folder {} is in use by process {}{} (lock file {})", folder.string(), pid,
                                  name.empty() ? "" : " (" + name + ")", file.string());
    } else {
      problem = fmt::format("cannot lock {}: {}", file.string(), std::strerror(err));
    }
    ::close(fd);
    return nullptr;
  }
  const std::string holder = fmt::format("{} {}\n", static_cast<long>(::getpid()), program);
  // Written only once the lock is held, and truncated first so that a shorter line leaves no tail
  // of a longer one.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, holder.data(), holder.size(), 0) != static_cast<ssize_t>(holder.size())) {
    // The lock holds all the same; only the name a second process would show is missing.
  }
  std::unique_ptr<DataDirLock> lock(new DataDirLock);
  lock->fd_ = fd;
  lock->file_ = file;
  return lock;
}

std::unique_ptr<DataDirLock> DataDirLock::acquireFile(const std::filesystem::path& file, std::string& problem,
                                                      bool& held) {
  // Null with held still false means the file could not be opened or locked, and problem is then
  // left untouched.
  held = false;
  // flock needs no write access, and nothing is written into the save.
  int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) return nullptr;
    std::error_code ec;
    const auto real = std::filesystem::canonical(file, ec);
    held = true;
    problem = fmt::format("the save {}{} is in use by another process", file.string(),
                          !ec && real != file ? " (reached through a link: " + real.string() + ")" : "");
    return nullptr;
  }
  std::unique_ptr<DataDirLock> lock(new DataDirLock);
  lock->fd_ = fd;
  lock->file_ = file;
  return lock;
}

DataDirLock::~DataDirLock() {
  // The file stays: removing it would let a newcomer lock a fresh file while another process
  // still waits on the old one. Closing releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
