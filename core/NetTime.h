#pragma once
// Network time: the Date header of one web request per launch. The request runs off the main
// thread; its answer is kept with the monotonic clock's reading at arrival, so every later read
// is that answer moved on by real time and no read ever waits for the network. Until an answer
// arrives, and when the read failed, the local clock stands in.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/StoredTime.h"
#include "engine/http_client.h"

namespace engine {
class World;
}

class NetTime {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  struct Settings {
    // Any reliable host that sends a Date header.
    std::string site = "https://www.example.com/";
    int timeoutMs = 3000;
  };

  enum class State { NotStarted, Reading, Known, Failed };

  explicit NetTime(engine::World& world);
  ~NetTime();
  NetTime(const NetTime&) = delete;
  NetTime& operator=(const NetTime&) = delete;

  // Starts the launch's one read; any later call does nothing.
  void begin(Settings settings);
  State state();
  // Network time now, or the local clock while no answer is known.
  TimePoint now();
  // Both clocks now, network time only when it is known: what every saved stamp records, so a
  // later launch measures against the clock that wrote it.
  StoredTime::Stamp stamp();

  // An HTTP date in the IMF-fixdate form ("Sun, 06 Nov 1994 08:49:37 GMT"); nullopt otherwise.
  static std::optional<TimePoint> parseHttpDate(std::string_view value);

 private:
  void poll();
  TimePoint localNow() const;
  double realtime() const;

  engine::World& world_;
  int hook_ = 0;
  State state_ = State::NotStarted;
  engine::HttpAsync request_;
  TimePoint answer_{};
  double answerRealtime_ = 0;
};
