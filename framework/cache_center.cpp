/*
 * Works through a list of cache items: GoNext starts one, OnUpdate waits until it is done, files
 * it by key and calls GoNext again. A failed item is filed too, with its error, so the list
 * carries on. LogicBlockMgr switches between blocks that may own such a cache and keeps updating
 * the block last left while it is clearing.
 */
#include "framework/cache_center.h"

#include "engine/template.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"

namespace VURovev::Common {

void CacheAsset::take(LoadedAsset loaded) {
  if (!loaded) {
    SetError(std::string("no asset"));
    return;
  }
  // Set only for a real asset, so that OnUnload releases nothing the item never got.
  _ass = true;
  asset = std::move(loaded);
}

void CacheAsset::OnLoad() {
  LoadedAsset loaded;
  switch (Type) {
    case AssetType::Json: loaded.json = assets->json(Path); break;
    case AssetType::Text: loaded.text = assets->text(Path); break;
    case AssetType::Template: loaded.prefab = assets->prefab(Path); break;
  }
  take(std::move(loaded));
}

void CacheAsset::OnUnload() {
  if (_ass) assets->release(Path);
  _ass = false;
  asset = {};
}

void CacheAssetAsync::OnLoad() {
  // Back to loading, so an item that was unloaded can be loaded again.
  state = 1;
  if (Type == AssetType::Json) load_ = assets->loadJsonAsync(Path);
}

bool CacheAssetAsync::IsDone() {
  if (state == 2) return true;
  if (load_) {
    if (!load_->isDone()) return false;
    LoadedAsset loaded;
    loaded.json = load_->json();
    load_.reset();
    state = 2;
    take(std::move(loaded));
    return true;
  }
  // Texts and templates have no worker-thread load: they load when first asked.
  state = 2;
  // Named explicitly: the override would set state back to 1 and load no text or template.
  CacheAsset::OnLoad();
  return true;
}

void CacheAssetAsync::OnUnload() {
  load_.reset();  // a load still running is dropped; its result is never kept
  CacheAsset::OnUnload();
}

void CacheCenter::StartDown() {
  if (haveData) {
    XDebug::LogError("CacheCenter Have Data", LogHelper::SYS);
    return;
  }
  haveData = true;
  GoNext();
}

// With three items, the fourth call announces the end. An empty list announces it from within
// StartDown.
void CacheCenter::GoNext() {
  if (readIndex >= _readCache.size()) {
    curcache = nullptr;
    OnDownOver.invoke();
    return;
  }
  curcache = _readCache[readIndex++];
  curcache->OnLoad();
}

CacheBase* CacheCenter::Get(const std::string& key) const {
  auto it = _cacheDic.find(key);
  return it == _cacheDic.end() ? nullptr : it->second.get();
}

void CacheCenter::OnUpdate() {
  if (!curcache || !curcache->IsDone()) return;
  // This copy keeps the item alive if a handler clears the centre.
  std::shared_ptr<CacheBase> done = curcache;
  if (_cacheDic.count(done->Key)) XDebug::LogError("CacheCenter Have Data:" + done->Key, LogHelper::SYS);
  if (done->Error()) XDebug::LogError(*done->Error() + ":" + done->Key, LogHelper::SYS);
  // A later item with the same key replaces the earlier one, which stays listed and is still
  // unloaded by Clear.
  _cacheDic.insert_or_assign(done->Key, done);
  OnCacheDownOver.invoke(done.get());
  if (curcache != done) return;  // a handler cleared or restarted the centre
  GoNext();
}

void CacheCenter::Clear(const std::function<void()>& over) {
  std::vector<std::shared_ptr<CacheBase>> listed = std::move(_readCache);
  _readCache.clear();
  curcache = nullptr;
  for (auto& item : listed)
    if (!item->Error()) item->OnUnload();
  _cacheDic.clear();
  haveData = false;
  readIndex = 0;
  // Runs after the reset, so it can list new items and start again.
  if (over) over();
}

StateMachine<std::string>& LogicBlockMgr::machine() {
  static StateMachine<std::string> m;
  return m;
}

LogicBlockBase* LogicBlockMgr::Goto(const std::string& name) {
  LogicBlockBase* cur = CurBlock();
  if (cur && cur->Id == name) return cur;
  // Asked before GoState, because leaving the block clears its cache and HaveCache would then be
  // false.
  if (cur && machine().Contains(name) && cur->HaveCache()) lastCloseBlock_ = cur;
  machine().GoState(name);  // an unknown name is logged there and changes nothing
  _parameter.reset();
  return CurBlock();
}

void LogicBlockMgr::OnUpdate() {
  machine().OnUpdate();
  if (lastCloseBlock_) {
    if (lastCloseBlock_->clearing)
      lastCloseBlock_->OnUpdate();
    else
      lastCloseBlock_ = nullptr;
  }
}

void LogicBlockMgr::Clear() {
  machine().Clear();
  _parameter.reset();
  lastCloseBlock_ = nullptr;
}

}  // namespace VURovev::Common
