/*
 * Hands out pooled handles, lists them under text ids and runs their actions. A handle's
 * generation rises with each registration, and list entries and owner objects keep the number they
 * saw, so a mismatch shows that their registration has ended. Releasing only changes the handle's
 * state; the walk in ForeachHandles later takes the entry out and passes the handle to the pool.
 */
#include "framework/event_mgr.h"

#include "engine/component_registry.h"
#include "engine/object.h"

namespace VURovev::Common {

ENGINE_COMPONENT(EventMgrMono);

EventMgr::Data& EventMgr::data() {
  if (!data_) data_ = std::make_unique<Data>();
  return *data_;
}

void EventMgr::Init() {
  // Handles given out earlier stay valid objects, released and retired: never listed or pooled again.
  auto fresh = std::make_unique<Data>();
  if (data_) fresh->retired = std::move(data_->all);
  if (data_)
    for (auto& h : data_->retired) fresh->retired.push_back(std::move(h));
  for (auto& h : fresh->retired) {
    h->_action = nullptr;
    h->_state = EventHandle::kReleased;
    // The new generation cuts off owner objects tied earlier, and pooled_ set to true makes
    // ReleaseHandle return before it could put a retired handle into the new pool.
    ++h->generation_;
    h->pooled_ = true;
  }
  data_ = std::move(fresh);
}

EventHandle* EventMgr::CreatHandle() {
  Data& d = data();
  if (!d.handlePool.empty()) {
    EventHandle* h = d.handlePool.front();
    d.handlePool.pop_front();
    h->pooled_ = false;
    return h;
  }
  d.all.push_back(std::make_unique<EventHandle>());
  return d.all.back().get();
}

void EventMgr::ReleaseHandle(EventHandle* handle) {
  if (!handle) return;
  handle->Release();
  if (handle->pooled_) return;
  handle->pooled_ = true;
  data().handlePool.push_back(handle);
}

EventHandle* EventMgr::Regist(const std::string& id) {
  EventHandle* h = CreatHandle();
  // Raised before the entry is made: if a handle listed at generation 3 is recycled, the old entry
  // still says 3 while the new one says 4, and the next walk over the old id drops the old entry.
  ++h->generation_;
  h->_action = nullptr;
  h->_OnInit();
  auto& list = data().handleDic[id];
  if (list.capacity() < 16) list.reserve(16);
  list.push_back({h, h->generation_});
  return h;
}

void EventMgr::ForeachHandles(const std::string& id, const std::function<void(EventHandle*)>& fun) {
  Data* d = &data();
  if (!d->handleDic.count(id)) return;
  // The list is looked up afresh at every step: a callback may register under this id (or start
  // the manager afresh, which ends the walk).
  for (size_t i = 0;;) {
    // This test comes before d is used, because Init destroys the Data that d points to.
    if (data_.get() != d) return;
    auto& list = d->handleDic[id];
    if (i >= list.size()) break;
    Entry e = list[i];
    if (e.generation != e.handle->generation_) {
      list.erase(list.begin() + static_cast<ptrdiff_t>(i));  // a registration that has ended
      // After an erase, i stays put, since the following entry has moved into its place.
      continue;
    }
    if (e.handle->_state == EventHandle::kReleased) {
      list.erase(list.begin() + static_cast<ptrdiff_t>(i));
      ReleaseHandle(e.handle);
      continue;
    }
    if (e.handle->_state == EventHandle::kLive) fun(e.handle);
    ++i;
  }
}

void EventMgr::Call(const std::string& id) {
  ForeachHandles(id, [](EventHandle* h) { h->_DoFun(); });
}

size_t EventMgr::ListedCount(const std::string& id) {
  auto& dic = data().handleDic;
  auto it = dic.find(id);
  return it == dic.end() ? 0 : it->second.size();
}

size_t EventMgr::PooledCount() { return data().handlePool.size(); }

EventMgrMono& EventMgrMono::Rigist(engine::GameObject& obj) {
  if (auto* m = obj.getComponent<EventMgrMono>()) return *m;
  return obj.addComponent<EventMgrMono>();
}

void EventMgrMono::AddHandle(EventHandle* handle) {
  if (handle) handles.push_back({handle, handle->Generation()});
}

void EventMgrMono::onDestroy() {
  for (const Tied& t : handles)
    if (t.handle->Generation() == t.generation && t.handle->State() == EventHandle::kLive) t.handle->Release();
  handles.clear();
}

EventHandle* EventMgrEXFun::EventRegist(engine::GameObject& obj, const std::string& id) {
  EventHandle* h = EventMgr::Regist(id);
  EventMgrMono::Rigist(obj).AddHandle(h);
  return h;
}

}  // namespace VURovev::Common
