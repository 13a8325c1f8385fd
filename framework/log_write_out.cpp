/*
 * Queues the lines the engine's sink delivers until WaitAndTake hands them over in one batch. One
 * mutex guards the queue, both flags and the sink number, and waiters are notified after it is
 * unlocked. Release leaves queued lines in place, so a WaitAndTake after it still returns them,
 * without waiting.
 */
#include "framework/log_write_out.h"

LogWriteOut::~LogWriteOut() { Release(); }

void LogWriteOut::Open() {
  {
    std::lock_guard lock(m_writeObject);
    if (isOpen_) return;
    isOpen_ = true;
    signalled_ = false;
  }
  // Outside our lock: the engine calls its sinks under a lock of its own.
  int sink = engine::log::addSink([this](const engine::LogLine& l) { OnLogMessageThread(l.text, "", l.level); });
  std::lock_guard lock(m_writeObject);
  sink_ = sink;
}

void LogWriteOut::Release() {
  int sink;
  {
    std::lock_guard lock(m_writeObject);
    signalled_ = true;
    isOpen_ = false;
    sink = sink_;
    // Zeroed under the lock so that the destructor's Release, after an explicit one, does not
    // remove the sink twice.
    sink_ = 0;
  }
  m_writeEvent.notify_all();
  if (sink) engine::log::removeSink(sink);
}

bool LogWriteOut::IsOpen() const {
  std::lock_guard lock(m_writeObject);
  return isOpen_;
}

void LogWriteOut::OnLogMessageThread(std::string condition, std::string stackTrace, engine::LogLevel type) {
  {
    std::lock_guard lock(m_writeObject);
    m_vLogs.push_back({std::move(condition), std::move(stackTrace), type, std::chrono::system_clock::now()});
    signalled_ = true;
  }
  m_writeEvent.notify_all();
}

std::vector<LogWriteOut::LogItem> LogWriteOut::WaitAndTake(std::chrono::milliseconds limit) {
  std::unique_lock lock(m_writeObject);
  // A line queued before the wait begins has already set signalled_, so the wait ends at once.
  m_writeEvent.wait_for(lock, limit, [this] { return signalled_; });
  signalled_ = !isOpen_;  // a released collector stays signalled so the writer never blocks again
  std::vector<LogItem> out(std::make_move_iterator(m_vLogs.begin()), std::make_move_iterator(m_vLogs.end()));
  m_vLogs.clear();
  return out;
}
