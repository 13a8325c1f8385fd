#pragma once
// Preloading for screens or phases of a game. A CacheCenter loads its list of cache items one
// after the other, one in flight at a time, polled once per frame (OnUpdate), and keeps the
// loaded items by key. Items are assets loaded through the asset store at once (CacheAsset) or
// on a worker thread (CacheAssetAsync, JSON assets), or plain waits of some frames (CacheWait).
//
// A logic block (LogicBlockBase) is a state of the keyed state machine that owns such a cache;
// LogicBlockMgr switches between named blocks, hands a parameter to the block being entered, and
// lets the block that was left finish releasing its cache.
//
// Clear while an item is in flight drops that item with the rest: nothing half-loaded is stored
// later, and the end of the list is not announced.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/ui/listeners.h"
#include "framework/state_machine.h"

namespace engine {
class Template;
}

namespace VURovev::Common {

// What an asset item loads its path as.
enum class AssetType { Json, Text, Template };

struct LoadedAsset {
  std::shared_ptr<const nlohmann::json> json;
  std::shared_ptr<const std::string> text;
  std::shared_ptr<const engine::Template> prefab;
  explicit operator bool() const { return json || text || prefab; }
};

class CacheBase {
 public:
  explicit CacheBase(std::string key, AssetType type = AssetType::Json) : Key(std::move(key)), Type(type) {}
  virtual ~CacheBase() = default;
  virtual const std::optional<std::string>& Error() const { return error_; }
  virtual void SetError(std::optional<std::string> e) { error_ = std::move(e); }
  virtual bool IsDone() { return true; }
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  virtual int UnloadWait() { return 0; }

  std::string Key;
  LoadedAsset asset;
  AssetType Type;

 private:
  std::optional<std::string> error_;
};

class CacheAsset : public CacheBase {
 public:
  CacheAsset(std::string key, std::string path, engine::Assets& assets)
      : CacheAsset(std::move(key), std::move(path), AssetType::Json, assets) {}
  CacheAsset(std::string key, std::string path, AssetType type, engine::Assets& assets)
      : CacheBase(std::move(key), type), Path(std::move(path)), assets(&assets) {}
  // Loads at once; a missing or malformed asset sets the error "no asset".
  void OnLoad() override;
  void OnUnload() override;
  // Whether the asset store holds the item's asset for it.
  bool Asset() const { return _ass; }

  std::string Path;

 protected:
  void take(LoadedAsset loaded);
  bool _ass = false;
  engine::Assets* assets;
};

class CacheAssetAsync : public CacheAsset {
 public:
  using CacheAsset::CacheAsset;
  void OnLoad() override;
  bool IsDone() override;
  void OnUnload() override;

 private:
  int state = 1;  // 1 loading, 2 finished
  std::shared_ptr<engine::Assets::AsyncLoad> load_;
};

class CacheWait : public CacheBase {
 public:
  CacheWait(std::string key, int frame) : CacheBase(std::move(key)), _frame(frame) {}
  // Counts the questions; done once it has been asked frame times (0 or 1: at the first).
  bool IsDone() override { return ++curframe >= _frame; }
  int UnloadWait() override { return _frame; }

 private:
  int _frame;
  int curframe = 0;
};

class CacheCenter {
 public:
  engine::Listeners<> OnDownOver;
  engine::Listeners<CacheBase*> OnCacheDownOver;

  void AddReadyCache(std::shared_ptr<CacheBase> cb) { _readCache.push_back(std::move(cb)); }
  // Refused, with an error on the system channel, while data is held.
  void StartDown();
  CacheBase* Get(const std::string& key) const;
  void OnUpdate();
  // Unloads every listed item that loaded without an error, forgets everything, then calls over.
  void Clear(const std::function<void()>& over = nullptr);
  bool HaveData() const { return haveData; }
  bool Loading() const { return curcache != nullptr; }

 private:
  void GoNext();
  std::unordered_map<std::string, std::shared_ptr<CacheBase>> _cacheDic;
  std::vector<std::shared_ptr<CacheBase>> _readCache;
  size_t readIndex = 0;
  std::shared_ptr<CacheBase> curcache;
  bool haveData = false;
};

class LogicBlockBase : public StateBase<std::string> {
 public:
  explicit LogicBlockBase(std::string id) : StateBase<std::string>(std::move(id)) {}
  bool HaveCache() const { return cc && cc->HaveData(); }
  // The cache item under key as the item kind T; null without a cache or such an item.
  template <class T>
  T* GetRes(const std::string& key) const {
    return cc ? dynamic_cast<T*>(cc->Get(key)) : nullptr;
  }
  void OnUpdate() override {
    if (cc) cc->OnUpdate();
  }
  void OnEnd() override {
    if (!cc) return;
    clearing = true;
    cc->Clear([this] { clearing = false; });
  }

  std::unique_ptr<CacheCenter> cc;  // made by the subclass
  bool clearing = false;
};

// Blocks are not owned; each must outlive its registration (Clear forgets them all).
class LogicBlockMgr {
 public:
  static LogicBlockBase* CurBlock() { return static_cast<LogicBlockBase*>(machine().CurState()); }
  static void AddState(LogicBlockBase* state) { machine().AddState(state); }
  // Leaves the current block (which releases its cache) and enters the named one; the parameter
  // set before is seen by that block's OnEnter only. The current block's own name changes nothing.
  static LogicBlockBase* Goto(const std::string& name);
  static const std::any& Parameter() { return _parameter; }
  static void SetParameter(std::any p) { _parameter = std::move(p); }
  static void OnUpdate();
  static LogicBlockBase* LastCloseBlock() { return lastCloseBlock_; }
  // Forgets every block and the parameter.
  static void Clear();

 private:
  static StateMachine<std::string>& machine();
  static inline std::any _parameter;
  static inline LogicBlockBase* lastCloseBlock_ = nullptr;
};

}  // namespace VURovev::Common
