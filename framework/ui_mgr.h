#pragma once
// The panel manager. Panels are interface templates addressed by their full asset path
// ("Assets/Resources/NewUI/UIStrot.prefab"), opened under the root of their layer in the scene's
// "Canvas/Main", given a new 64-bit id at every opening, and closed by id: destroyed, or hidden
// and kept under their path for the next opening.
//
// Scene objects are held by weak handle throughout: a panel destroyed by other means is skipped
// by every lookup and its id is dropped by the next Close of it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/object.h"
#include "framework/ui_base.h"
#include "framework/ui_type.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace VURovev::UI {

class UIMgr {
 public:
  template <class T>
  using UISelector = std::function<bool(const T&)>;
  using LoadAction = std::function<void(engine::GameObject*)>;

  // Builds the layer roots under "Canvas/Main" of the current world; the asset store must
  // outlive the manager.
  explicit UIMgr(engine::Assets& assets);
  ~UIMgr();
  UIMgr(const UIMgr&) = delete;
  UIMgr& operator=(const UIMgr&) = delete;

  // False when the scene had no "Canvas": no panel can open then.
  bool IsReady() const { return static_cast<bool>(canvasObject_); }

  // The panel's root object (valid for this frame; keep a handle), or null when its template
  // cannot be loaded. With onlyOne, a panel of that path already open is shown again instead.
  engine::GameObject* CreateUIByPath(const std::string& uiPath, bool onlyOne);
  template <class T>
  T* CreateUIByPath(const std::string& uiPath, bool onlyOne) {
    engine::GameObject* obj = CreateUIByPath(uiPath, onlyOne);
    return obj ? dynamic_cast<T*>(obj->getComponent<UIBase>()) : nullptr;
  }

  // Loads the template on a worker thread; act receives the panel once it is made (at once for a
  // panel already open or cached). Requests for a path in flight share its one load.
  void CreateUIByPathAsync(const std::string& uiPath, LoadAction act, bool onlyOne);
  template <class T>
  void CreateUIByPathAsync(const std::string& uiPath, std::function<void(T*)> act, bool onlyOne) {
    auto done = std::make_shared<bool>(false);
    CreateUIByPathAsyncEx(
        uiPath,
        [act = std::move(act), done](engine::GameObject* obj) {
          if (*done || !act) return;
          *done = true;
          act(obj ? dynamic_cast<T*>(obj->getComponent<UIBase>()) : nullptr);
        },
        onlyOne);
  }
  void CreateUIByPathAsyncEx(const std::string& uiPath, LoadAction act, bool onlyOne);

  // Closes the open panel of that id: OnClose, then destroyed (close type 0 or force) or hidden
  // for reuse (close type 1). An unknown id changes nothing.
  void Close(int64_t uiGUID, bool force);
  void CloseAll(bool force);

  UIBase* GetUIByPath(const std::string& uiPath) const;
  engine::RectTransform* GetUIParent(UIType type) const;
  int64_t GetNextGUID();

  // Adopts an object as an open panel under its layer; the template handle, when given, is
  // released when the object is destroyed.
  UIBase* HandleUI(engine::GameObject& obj, std::shared_ptr<const engine::Template> asset, const std::string& path);
  static void SetUIParent(engine::RectTransform& rect, engine::RectTransform& parent, bool matchParent);

  // Polls the asynchronous loads; the manager's poller calls it every frame.
  void PollLoads();

  size_t OpenCount() const { return m_UIOpening.size(); }
  size_t CachedCount(const std::string& uiPath) const;

 private:
  bool judgeCacheAndShow(const std::string& uiPath, bool onlyOne, UIBase*& ui);
  void addLoadAction(const std::string& path, LoadAction act);
  void InitUIType();
  engine::GameObject* instantiate(const std::string& uiPath, std::shared_ptr<const engine::Template> tpl);

  engine::Ref<engine::Camera> UICamera;
  engine::ObjectRef canvasObject_;  // CanvasTrans and Canvas live on it
  std::map<UIType, engine::ObjectRef> m_UIParentCache;
  std::map<int64_t, engine::Ref<UIBase>> m_UIOpening;
  std::map<std::string, std::vector<engine::Ref<UIBase>>> m_UIClose;
  int64_t m_nextGUID = 0;
  engine::Assets& assets;
  std::map<std::string, std::vector<LoadAction>> loadActionDic_;
  struct Loading {
    std::shared_ptr<engine::Assets::AsyncLoad> load;
  };
  std::map<std::string, Loading> loadStateDic_;
  engine::ObjectRef poller_;

  // Panels and template handles reach the manager and its asset store through these; they read
  // as expired once the manager is gone.
  std::shared_ptr<UIMgr*> self_;
  std::shared_ptr<engine::Assets*> assetsToken_;
  friend class UIBase;
  std::weak_ptr<UIMgr*> token() const { return self_; }
};

}  // namespace VURovev::UI
