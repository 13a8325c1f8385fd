#pragma once
// Configuration objects loaded by their class and kept per class until reloaded or removed. A
// class names its source with CFG_ATTRIBUTE (cfg_attribute.h); the path's ending picks the reader:
//   ".xml"   a text asset read by XmlTool (the class is an XmlConfig),
//   ".json"  a text asset read as JSON (the class has from_json),
//   ".asset" a JSON engine asset, copied (the class has from_json),
//   other    nothing is loaded: a default-made object.
// A class with an Init() member has it called on every new object. A class without the
// attribute is reported ("<name> no CfgAttribute") and yields no object; a text the reader
// rejects throws ConfigError naming the class and the path, and nothing is cached.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "framework/cfg_attribute.h"
#include "framework/type_name.h"
#include "framework/xml_tool.h"

namespace VURovev::Common {

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ConfigMgr;

template <class T>
concept HasOwnCfgAttribute = requires {
  typename T::CfgAttributeOwner;
  { T::CfgAttributeOf() } -> std::same_as<CfgAttribute>;
} && std::is_same_v<typename T::CfgAttributeOwner, T>;

// A configuration class as the manager sees it.
struct ConfigClass {
  std::type_index type = typeid(void);
  std::string name;
  bool hasAttribute = false;
  std::string path;
  // Reads the object from the asset at path, queueing what it loaded for release.
  std::function<std::shared_ptr<void>(ConfigMgr&, const std::string&)> load;

  template <class T>
  static ConfigClass Of();
};

class ConfigMgr {
 public:
  // Loads every class of preload in order and releases their assets together at the end.
  ConfigMgr(engine::Assets& assets, const std::vector<ConfigClass>& preload = {});
  ConfigMgr(const ConfigMgr&) = delete;
  ConfigMgr& operator=(const ConfigMgr&) = delete;

  std::shared_ptr<void> Get(const ConfigClass& cls, bool reload = false);
  template <class T>
  std::shared_ptr<T> Get(bool reload = false) {
    return std::static_pointer_cast<T>(Get(ConfigClass::Of<T>(), reload));
  }
  void Remove(std::type_index type) { cfgDic.erase(type); }
  template <class T>
  void Remove() {
    Remove(typeid(T));
  }
  bool Cached(std::type_index type) const { return cfgDic.count(type) > 0; }

  void LoadCfg(const ConfigClass& cls);
  std::shared_ptr<void> LoadRes(const std::string& path, const ConfigClass& cls);
  // Releases every queued asset, oldest first.
  void ClearCacheRes();

  // For the readers: the asset's text, queued for release; throws ConfigError when it is missing.
  std::string LoadText(const std::string& path, const std::string& className);
  nlohmann::json LoadAssetJson(const std::string& path, const std::string& className);

 private:
  engine::Assets* m_assets;
  std::map<std::type_index, std::shared_ptr<void>> cfgDic;
  std::vector<std::string> resQeuue;
  bool openrelease = true;
};

namespace config_detail {
inline bool endsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
template <class T>
concept JsonConfig = requires(const nlohmann::json& j, T& t) { from_json(j, t); };
}  // namespace config_detail

template <class T>
ConfigClass ConfigClass::Of() {
  ConfigClass c;
  c.type = typeid(T);
  c.name = TypeNameOf(typeid(T));
  if constexpr (HasOwnCfgAttribute<T>) {
    c.hasAttribute = true;
    c.path = T::CfgAttributeOf().path;
  }
  c.load = [name = c.name](ConfigMgr& mgr, const std::string& path) -> std::shared_ptr<void> {
    using config_detail::endsWith;
    std::shared_ptr<T> made;
    if (endsWith(path, ".xml")) {
      if constexpr (XmlConfig<T>) {
        std::string text = mgr.LoadText(path, name);
        try {
          made = XmlTool::LoadFromXml<T>(text, path);
        } catch (const XmlError& e) {
          throw ConfigError(name + ": " + e.what());
        }
        if (!made) throw ConfigError(name + ": " + path + " is empty");
      } else {
        throw ConfigError(name + " cannot be read from XML (" + path + ")");
      }
    } else if (endsWith(path, ".json") || endsWith(path, ".asset")) {
      if constexpr (config_detail::JsonConfig<T>) {
        nlohmann::json j;
        if (endsWith(path, ".json")) {
          std::string text = mgr.LoadText(path, name);
          try {
            j = engine::Assets::parseJson(text, path);
          } catch (const std::exception& e) {
            throw ConfigError(name + ": " + e.what());
          }
        } else {
          j = mgr.LoadAssetJson(path, name);
        }
        made = std::make_shared<T>();
        try {
          from_json(j, *made);
        } catch (const std::exception& e) {
          throw ConfigError(name + ": " + path + ": " + e.what());
        }
      } else {
        throw ConfigError(name + " cannot be read from JSON (" + path + ")");
      }
    } else {
      made = std::make_shared<T>();
    }
    if constexpr (requires(T& t) { t.Init(); }) made->Init();
    return made;
  };
  return c;
}

}  // namespace VURovev::Common
