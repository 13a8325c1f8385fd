/*
 * Delivers type-erased payloads and keeps each receiver list consistent when receivers change it
 * from inside a call. A removal erases its entry at once, or only marks it while a walk is
 * running, and the guard of the last walk to finish sweeps the marks. The types recorded per id
 * are kept apart from the lists.
 */
#include "framework/dispatcher.h"

#include <algorithm>

namespace EventDispatchSync {

size_t Dispatcher::ReceiverList::live() const {
  return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.removed; }));
}

void Dispatcher::ReceiverList::sweep() {
  if (!hasRemoved) return;
  std::erase_if(entries, [](const Entry& e) { return e.removed; });
  hasRemoved = false;
}

void Dispatcher::removeEntry(ReceiverList& list, size_t index) {
  if (list.walking > 0) {
    list.entries[index].removed = true;
    list.hasRemoved = true;
  } else {
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

// The emptied list stays mapped; only its type goes, so the next registration sets the type anew.
void Dispatcher::afterRemoval(int id, ReceiverList& list) {
  if (list.live() == 0) mReceiverTypeDic.erase(id);
}

void Dispatcher::Dispatch(int id, const std::any& data, std::type_index type) {
  auto it = mReceiverDic.find(id);
  if (it == mReceiverDic.end()) return;
  std::shared_ptr<ReceiverList> list = it->second;
  WalkGuard guard(list);
  for (size_t i = 0; i < list->entries.size(); ++i) {
    const Entry& e = list->entries[i];
    if (!e.removed && e.receiver && e.receiver->IsType(type)) e.receiver->Invoke(data);
  }
}

std::optional<std::type_index> Dispatcher::GetType(int id) const {
  auto it = mReceiverTypeDic.find(id);
  if (it == mReceiverTypeDic.end()) return std::nullopt;
  return it->second;
}

void Dispatcher::Clear() {
  // A running walk owns its list through a shared_ptr, so only these marks stop it.
  for (auto& [id, list] : mReceiverDic)
    if (list->walking > 0)
      for (Entry& e : list->entries) e.removed = true, list->hasRemoved = true;
  mReceiverDic.clear();
  mReceiverTypeDic.clear();
}

}  // namespace EventDispatchSync
