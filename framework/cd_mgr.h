#pragma once
// Named cooldowns in real time (seconds since the application started), so they run on while the
// game is paused or slowed. CDMgr keeps them by key, tells how much of each is left and announces
// each one's end once: in the frame it ends, it is announced and dropped.
//
// An end handler may restart the cooldown that just ended (it then stays) or start others; the
// walk over the cooldowns is not disturbed by either.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/listeners.h"
#include "framework/mono_singletion.h"

namespace VURovev::Common {

class CD {
 public:
  std::function<void()> OnCDOver;

  // Length time, starting now, not over.
  void SetDate(float t);
  // Negative once the cooldown is past.
  float LeftTime() const;
  // 1 at the start down to 0 at the end and below afterwards; 0 for a length of 0.
  float Percent() const;
  void Update();
  bool IsOver() const { return isOver; }

 private:
  static float now();
  float time = 0;
  float startTime = 0;
  bool isOver = false;
};

class CDMgr : public MonoSingletion<CDMgr> {
 public:
  // Handlers taking the key of a cooldown that ended or was cleared.
  engine::Listeners<std::string> OnCDOver;

  // A time other than 0 starts the key's cooldown, or restarts it with the new length; 0 ends a
  // running one at once (announced) and does nothing for an unknown key.
  static void SetCD(const std::string& key, float time);
  static bool HaveCD(const std::string& key);
  // 0 for an unknown key.
  static float LeftTime(const std::string& key);
  static float Percent(const std::string& key);

  void _SetCD(const std::string& key, float time);
  float _LeftTime(const std::string& key) const;
  float _Percent(const std::string& key) const;
  size_t Count() const { return cdDic.size(); }

 protected:
  void update() override;

 private:
  std::map<std::string, std::shared_ptr<CD>> cdDic;
  std::deque<std::string> removeCD;
};

}  // namespace VURovev::Common
