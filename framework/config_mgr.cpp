/*
 * Loads configuration objects and caches them by type. On a miss or a reload Get goes through
 * LoadCfg and LoadRes to the class's own loader, which can fetch its source with LoadText or
 * LoadAssetJson; both queue the path. ClearCacheRes then releases the queue, after a single load
 * or once after the constructor's preload.
 */
#include "framework/config_mgr.h"

#include "engine/log.h"

namespace VURovev::Common {

ConfigMgr::ConfigMgr(engine::Assets& assets, const std::vector<ConfigClass>& preload) : m_assets(&assets) {
  // Holds releases back while preloading, so an asset two classes share is not released between
  // them.
  openrelease = false;
  for (const ConfigClass& cls : preload) LoadCfg(cls);
  ClearCacheRes();
  openrelease = true;
}

std::shared_ptr<void> ConfigMgr::Get(const ConfigClass& cls, bool reload) {
  if (reload || !cfgDic.count(cls.type)) LoadCfg(cls);
  auto it = cfgDic.find(cls.type);
  return it == cfgDic.end() ? nullptr : it->second;
}

void ConfigMgr::LoadCfg(const ConfigClass& cls) {
  if (!cls.hasAttribute) {
    engine::log::error(cls.name + " no CfgAttribute");
    return;
  }
  std::shared_ptr<void> loaded;
  try {
    loaded = LoadRes(cls.path, cls);
  } catch (...) {
    // What was loaded before the reader gave up is still let go of.
    if (openrelease) ClearCacheRes();
    throw;
  }
  // Reached only when the load succeeded, so a reload that throws leaves the earlier object
  // cached.
  cfgDic.insert_or_assign(cls.type, std::move(loaded));
}

std::shared_ptr<void> ConfigMgr::LoadRes(const std::string& path, const ConfigClass& cls) {
  std::shared_ptr<void> made = cls.load(*this, path);
  if (openrelease) ClearCacheRes();
  return made;
}

void ConfigMgr::ClearCacheRes() {
  std::vector<std::string> queued = std::move(resQeuue);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  resQeuue.clear();
  for (const std::string& path : queued) m_assets->release(path);
}

std::string ConfigMgr::LoadText(const std::string& path, const std::string& className) {
  auto text = m_assets->text(path);
  if (!text) throw ConfigError(className + ": no asset at " + path);
  // Queued only once found, so a missing asset is never released.
  resQeuue.push_back(path);
  return *text;
}

nlohmann::json ConfigMgr::LoadAssetJson(const std::string& path, const std::string& className) {
  std::shared_ptr<const nlohmann::json> j;
  try {
    j = m_assets->jsonOrThrow(path);
  } catch (const std::exception& e) {
    throw ConfigError(className + ": " + e.what());
  }
  if (!j) throw ConfigError(className + ": no asset at " + path);
  resQeuue.push_back(path);
  return *j;  // the copy becomes the object; the loaded asset is let go of
}

}  // namespace VURovev::Common
