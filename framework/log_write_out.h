#pragma once
// Collects the engine's log lines from any thread into a locked queue for a writer that drains it
// (waiting on the wake-up event while the collector is open).
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log.h"

class LogWriteOut {
 public:
  struct LogItem {
    std::string messageString;
    std::string stackTrace;
    engine::LogLevel logType = engine::LogLevel::Info;
    std::chrono::system_clock::time_point time;
  };

  LogWriteOut() = default;
  ~LogWriteOut();
  LogWriteOut(const LogWriteOut&) = delete;
  LogWriteOut& operator=(const LogWriteOut&) = delete;

  // Subscribes to the engine's log; every line written from then on is queued.
  void Open();
  // Wakes the writer, closes, and unsubscribes from the engine's log.
  void Release();
  bool IsOpen() const;

  void OnLogMessageThread(std::string condition, std::string stackTrace, engine::LogLevel type);

  // For the writer: waits until an item is queued or the collector is released (or the limit
  // passes), then takes every queued item.
  std::vector<LogItem> WaitAndTake(std::chrono::milliseconds limit);

 private:
  mutable std::mutex m_writeObject;
  std::condition_variable m_writeEvent;
  bool signalled_ = false;
  std::deque<LogItem> m_vLogs;
  bool isOpen_ = false;
  int sink_ = 0;
};
