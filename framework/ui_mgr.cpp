/*
 * Opens, reuses and closes panels. An opening first looks for a panel to show again, then loads
 * the template and instantiates it; both ways go through HandleUI, which sets the layer, a new id
 * and the entry in the open table. Asynchronous requests wait in two maps keyed by path until
 * PollLoads, run each frame by a component on the canvas, finds the load done. Close takes a panel
 * out of the open table and destroys it or puts it in the hidden table, from which a later opening
 * of the same path takes it back.
 */
#include "framework/ui_mgr.h"

#include <limits>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/log_helper.h"
#include "framework/template_handle.h"
#include "framework/xdebug.h"

namespace VURovev::UI {

namespace {
constexpr int kUILayer = 5;

// Calls the manager's poll every frame while it lives; it goes with the scene.
class UILoadPoller : public engine::Component {
 public:
  // Weak, so a poller that outlives the manager does nothing.
  std::weak_ptr<UIMgr*> manager;

 protected:
  void update() override {
    if (auto m = manager.lock()) (*m)->PollLoads();
  }
};
}  // namespace

UIMgr::UIMgr(engine::Assets& a)
    : assets(a), self_(std::make_shared<UIMgr*>(this)), assetsToken_(std::make_shared<engine::Assets*>(&a)) {
  engine::World* w = engine::World::current();
  engine::GameObject* canvas = w ? w->find("Canvas") : nullptr;
  if (!canvas) {
    // One report: the channel's line while its channel is on, else the engine's.
    if (XDebug::Active(LogHelper::ZQA))
      XDebug::LogError("UIRoot not found", LogHelper::ZQA);
    else
      engine::log::error("UIMgr: the scene has no object \"Canvas\"; no panel can open");
    return;
  }
  canvasObject_ = canvas->ref();
  // The world cannot be null here, since the canvas was found through it.
  UICamera = engine::Camera::main(*w);
  if (auto* scaler = canvas->getComponent<engine::CanvasScaler>()) scaler->matchHeightOnWideScreens(w->screen());
  InitUIType();
}

UIMgr::~UIMgr() = default;

void UIMgr::InitUIType() {
  engine::GameObject* canvas = canvasObject_.get();
  engine::GameObject* main = canvas->find("Main");
  if (!main) {
    engine::log::error("UIMgr: \"Canvas\" has no child \"Main\"; the layers go straight under the canvas");
    main = canvas;
  }
  engine::World& w = canvas->world();
  // Layers are spaced 100 apart in the order of kAllUITypes: 200, 100, 0, -100 and so on.
  float depth = 200;
  for (UIType type : kAllUITypes) {
    engine::GameObject& root = w.createObject(std::string(UITypeName(type)), main);
    root.setLayer(kUILayer);
    auto& rect = engine::RectTransform::ensure(root);
    m_UIParentCache[type] = root.ref();
    rect.setAnchors({0, 0}, {1, 1});
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta({0, 0});
    root.transform().setLocalScale(engine::Vec3::one());
    rect.setAnchoredPosition3D({0, 0, depth});
    depth -= 100;
    const int value = static_cast<int>(type);
    // Layers of value 2 and up sort on a canvas of their own by that value, except SceneUI, which
    // sorts at 0; lower ones stay on the parent canvas.
    if (value >= 2) {
      auto& layerCanvas = root.addComponent<engine::Canvas>();
      layerCanvas.setOverrideSorting(true);
      layerCanvas.setSortingOrder(type == UIType::SceneUI ? 0 : value);
      root.addComponent<engine::GraphicRaycaster>();
    }
  }
}

int64_t UIMgr::GetNextGUID() {
  ++m_nextGUID;
  // The reset keeps the next increment from overflowing.
  if (m_nextGUID == std::numeric_limits<int64_t>::max()) m_nextGUID = 0;
  return m_nextGUID;
}

void UIMgr::SetUIParent(engine::RectTransform& rect, engine::RectTransform& parent, bool matchParent) {
  rect.gameObject().setParent(&parent.gameObject(), false);
  rect.gameObject().transform().setLocalScale(engine::Vec3::one());
  if (matchParent) {
    rect.setOffsetMin({0, 0});
    rect.setOffsetMax({0, 0});
  }
  rect.setAnchoredPosition3D({0, 0, 0});
}

// Runs for new and reused panels alike. A reused one comes with a null asset, because its object
// already carries the template handle from its first opening.
UIBase* UIMgr::HandleUI(engine::GameObject& obj, std::shared_ptr<const engine::Template> asset,
                        const std::string& path) {
  if (asset) TemplateHandle::Register(obj, assetsToken_, path, std::move(asset));
  UIBase* ui = obj.getComponent<UIBase>();
  if (!ui) ui = &obj.addComponent<UIBase>();
  // The layer comes from the panel's class, so the component must be found or added before this
  // point.
  if (engine::RectTransform* root = GetUIParent(ui->UIType())) {
    SetUIParent(engine::RectTransform::ensure(obj), *root, true);
  } else {
    engine::log::error("UIMgr: no layer root for layer " + std::to_string(static_cast<int>(ui->UIType())) +
                       " of panel " + obj.name() + "; it goes on the window layer");
    if (engine::RectTransform* window = GetUIParent(UIType::WindowUI))
      SetUIParent(engine::RectTransform::ensure(obj), *window, true);
  }
  ui->GUID = GetNextGUID();
  m_UIOpening[ui->GUID] = ui;
  ui->Init(*this);
  return ui;
}

// Sets ui only when it returns true. onlyOne governs just the search among open panels; a hidden
// panel of the path is reused either way.
bool UIMgr::judgeCacheAndShow(const std::string& uiPath, bool onlyOne, UIBase*& ui) {
  if (onlyOne) {
    if (UIBase* open = GetUIByPath(uiPath)) {
      open->gameObject().setActive(true);
      ui = open;
      return true;
    }
  }
  auto it = m_UIClose.find(uiPath);
  if (it != m_UIClose.end()) {
    auto& hidden = it->second;
    // Panels destroyed while hidden are skipped.
    while (!hidden.empty() && !hidden.back()) hidden.pop_back();
    if (!hidden.empty()) {
      // The panel hidden last is reused first.
      UIBase* reused = hidden.back().get();
      // Gives the panel a fresh id and clears IsClose, while its UIPath stays from the first
      // opening. It is switched on only after it sits under its layer again.
      HandleUI(reused->gameObject(), nullptr, uiPath);
      hidden.pop_back();
      reused->gameObject().setActive(true);
      ui = reused;
      return true;
    }
  }
  return false;
}

engine::GameObject* UIMgr::instantiate(const std::string& uiPath, std::shared_ptr<const engine::Template> tpl) {
  engine::GameObject* obj = engine::instantiate(*tpl, nullptr);
  if (!obj) return nullptr;  // a malformed template, already logged
  // The template moves on into the panel's handle, which keeps it for as long as the object lives.
  UIBase* ui = HandleUI(*obj, std::move(tpl), uiPath);
  ui->UIPath = uiPath;
  return obj;
}

engine::GameObject* UIMgr::CreateUIByPath(const std::string& uiPath, bool onlyOne) {
  if (!IsReady()) return nullptr;
  UIBase* found = nullptr;
  if (judgeCacheAndShow(uiPath, onlyOne, found)) return &found->gameObject();
  std::shared_ptr<const engine::Template> tpl = assets.prefab(uiPath);  // a missing one is logged
  if (!tpl) return nullptr;
  return instantiate(uiPath, std::move(tpl));
}

void UIMgr::CreateUIByPathAsync(const std::string& uiPath, LoadAction act, bool onlyOne) {
  CreateUIByPathAsyncEx(uiPath, std::move(act), onlyOne);
}

void UIMgr::addLoadAction(const std::string& path, LoadAction act) {
  if (act) loadActionDic_[path].push_back(std::move(act));
}

void UIMgr::CreateUIByPathAsyncEx(const std::string& uiPath, LoadAction act, bool onlyOne) {
  if (!IsReady()) return;
  UIBase* found = nullptr;
  if (judgeCacheAndShow(uiPath, onlyOne, found)) {
    if (act) act(&found->gameObject());
    return;
  }
  // Queued before the check for a load in flight, so a second request adds only its callable. Two
  // requests for one path during a load thus give one panel, handed to both callables, even with
  // onlyOne false.
  addLoadAction(uiPath, std::move(act));
  if (loadStateDic_.count(uiPath)) return;  // the pending callables wait for that load
  loadStateDic_[uiPath] = {assets.loadJsonAsync(uiPath)};
  // The poller is added at the first load that needs it; poller_ refers to the canvas object and
  // marks that this was done.
  if (!poller_) {
    auto& poller = canvasObject_->addComponent<UILoadPoller>();
    poller.manager = self_;
    poller_ = canvasObject_->ref();
  }
}

void UIMgr::PollLoads() {
  for (auto it = loadStateDic_.begin(); it != loadStateDic_.end();) {
    if (!it->second.load->isDone()) {
      ++it;
      continue;
    }
    // Copied, because the erase below destroys the key.
    const std::string path = it->first;
    std::shared_ptr<engine::Assets::AsyncLoad> load = it->second.load;
    // Both entries go before any callable runs, so a callable that asks for the same path again
    // starts from a clean slate. Loads it adds leave the iterator valid, as std::map insertion
    // does not disturb iterators.
    it = loadStateDic_.erase(it);
    std::vector<LoadAction> actions = std::move(loadActionDic_[path]);
    loadActionDic_.erase(path);

    std::shared_ptr<const engine::Template> tpl;
    std::string why = load->error();
    // Parsing happens here on the polling side, and a parse error replaces the load's own message
    // in the log.
    if (auto json = load->json()) {
      try {
        tpl = engine::Template::fromJson(*json, path, &assets);
      } catch (const engine::AssetError& e) {
        why = e.what();
      }
    }
    if (!tpl) {
      engine::log::error("UIMgr: panel template " + path + " could not be loaded (" + why + "); " +
                         std::to_string(actions.size()) + " waiting request(s) dropped");
      continue;
    }
    engine::GameObject* obj = instantiate(path, std::move(tpl));
    // Checked before each callable: if instantiation failed, or an earlier callable got rid of the
    // panel, the rest are skipped.
    engine::ObjectRef made = obj;
    for (auto& act : actions)
      if (made) act(made.get());
  }
}

void UIMgr::Close(int64_t uiGUID, bool force) {
  auto it = m_UIOpening.find(uiGUID);
  if (it == m_UIOpening.end()) return;
  UIBase* ui = it->second.get();
  // The entry goes even when the panel was already destroyed, which is how stale ids leave the
  // table.
  m_UIOpening.erase(it);
  if (!ui) return;
  // Out of the open table first, so an OnClose that opens or closes panels sees it gone.
  engine::Ref<UIBase> alive = ui;
  ui->OnClose();
  // OnClose is free to destroy the panel, so ui may not be touched again until this check has
  // passed.
  if (!alive) return;
  const int closeType = ui->CloseType();
  if (force || closeType == 0) {
    ui->world().destroy(&ui->gameObject());
  } else if (closeType == 1) {
    ui->gameObject().setActive(false);
    // A hidden panel keeps its template handle, so its template still counts as held until the
    // object is destroyed.
    m_UIClose[ui->UIPath].push_back(ui);
  }
}

void UIMgr::CloseAll(bool force) {
  // The ids are copied because Close erases from the map, and an OnClose may close further panels.
  // An id already gone by its turn is ignored, and panels opened meanwhile stay open.
  std::vector<int64_t> ids;
  for (auto& [id, ui] : m_UIOpening) ids.push_back(id);
  for (int64_t id : ids) Close(id, force);
}

UIBase* UIMgr::GetUIByPath(const std::string& uiPath) const {
  // The map is ordered by id, so of several open panels with this path the one with the lowest id
  // is returned.
  for (auto& [id, ref] : m_UIOpening)
    if (UIBase* ui = ref.get(); ui && ui->UIPath == uiPath) return ui;
  return nullptr;
}

engine::RectTransform* UIMgr::GetUIParent(UIType type) const {
  auto it = m_UIParentCache.find(type);
  if (it == m_UIParentCache.end()) return nullptr;
  engine::GameObject* root = it->second.get();
  return root ? engine::RectTransform::of(*root) : nullptr;
}

size_t UIMgr::CachedCount(const std::string& uiPath) const {
  auto it = m_UIClose.find(uiPath);
  if (it == m_UIClose.end()) return 0;
  size_t n = 0;
  // Panels destroyed while hidden stay in the list until a reuse skips them, so only live ones are
  // counted.
  for (auto& ref : it->second) n += ref ? 1 : 0;
  return n;
}

}  // namespace VURovev::UI
