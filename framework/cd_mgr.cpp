/*
 * Runs cooldowns looked up by string key and timed against the world's realtime clock. The static
 * calls forward to the manager's instance and do nothing, or answer 0 or false, without one. Each
 * frame, update lets the stored cooldowns check their end, which queues the key and invokes the
 * listeners, and erases the queued ones afterwards.
 */
#include "framework/cd_mgr.h"

#include <vector>

#include "engine/component_registry.h"
#include "engine/world.h"

namespace VURovev::Common {

ENGINE_COMPONENT(CDMgr);

float CD::now() {
  engine::World* w = engine::World::current();
  return w ? static_cast<float>(w->realtime()) : 0.0f;
}

void CD::SetDate(float t) {
  time = t;
  startTime = now();
  isOver = false;
}

// With a length of 10 started at 100, a clock of 104 leaves 6, and Percent gives 0.6.
float CD::LeftTime() const { return time - (now() - startTime); }

float CD::Percent() const { return time == 0 ? 0.0f : LeftTime() / time; }

void CD::Update() {
  if (isOver) return;
  if (now() - startTime >= time) {
    // Set before the handler runs, so a restart from inside it, which clears the flag, is not
    // overwritten.
    isOver = true;
    if (OnCDOver) {
      auto run = OnCDOver;
      run();
    }
  }
}

void CDMgr::SetCD(const std::string& key, float time) {
  if (CDMgr* m = Instance()) m->_SetCD(key, time);
}
bool CDMgr::HaveCD(const std::string& key) {
  CDMgr* m = Instance();
  // A cooldown past its end stays in the map until the next update, so presence alone is not
  // enough.
  return m && m->cdDic.count(key) && m->_LeftTime(key) > 0;
}
float CDMgr::LeftTime(const std::string& key) {
  CDMgr* m = Instance();
  return m ? m->_LeftTime(key) : 0.0f;
}
float CDMgr::Percent(const std::string& key) {
  CDMgr* m = Instance();
  return m ? m->_Percent(key) : 0.0f;
}

void CDMgr::_SetCD(const std::string& key, float time) {
  auto it = cdDic.find(key);
  if (time != 0) {
    if (it == cdDic.end()) {
      auto cd = std::make_shared<CD>();
      engine::Ref<CDMgr> self(this);
      cd->OnCDOver = [self, key] {
        if (CDMgr* m = self.get()) {
          m->removeCD.push_back(key);
          m->OnCDOver.invoke(key);
        }
      };
      it = cdDic.emplace(key, std::move(cd)).first;
    }
    it->second->SetDate(time);
    return;
  }
  if (it == cdDic.end()) return;
  // Erased before the announcement, so a listener that starts the key again makes a fresh entry
  // that survives.
  cdDic.erase(it);
  OnCDOver.invoke(key);
}

float CDMgr::_LeftTime(const std::string& key) const {
  auto it = cdDic.find(key);
  return it == cdDic.end() ? 0.0f : it->second->LeftTime();
}

float CDMgr::_Percent(const std::string& key) const {
  auto it = cdDic.find(key);
  return it == cdDic.end() ? 0.0f : it->second->Percent();
}

void CDMgr::update() {
  // A snapshot of the keys: an end handler may add, restart or clear cooldowns.
  std::vector<std::pair<std::string, std::shared_ptr<CD>>> now(cdDic.begin(), cdDic.end());
  for (auto& [key, cd] : now) {
    auto it = cdDic.find(key);
    // Skips a cooldown that an earlier handler cleared or replaced with a new object under the
    // same key.
    if (it != cdDic.end() && it->second == cd) cd->Update();
  }
  while (!removeCD.empty()) {
    std::string key = removeCD.front();
    removeCD.pop_front();
    // A cooldown restarted by its own end handler is running again and stays.
    auto it = cdDic.find(key);
    if (it != cdDic.end() && it->second->IsOver()) cdDic.erase(it);
  }
}

}  // namespace VURovev::Common
