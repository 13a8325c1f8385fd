/*
 * Turns the JSON assets of one folder into a list of analytics back-ends and passes events and
 * lifecycle calls on to them. Creat makes the dispatcher and runs Init, which takes each asset
 * through two registries: its type name gives a configuration object, and that object names the
 * back-end class. Both kinds of class must therefore be registered before the first Creat. The
 * event methods pack their arguments into one FunctionStruct, and FiltrationSdk picks the
 * back-ends that receive it. Update, pause and close go to the whole list without a filter.
 */
#include "core/ICMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace InformationCollection {

engine::Ref<ICMgr> ICMgr::_ins;

std::string_view CurrencyName(CurrencyEnum c) {
  switch (c) {
    case CurrencyEnum::USD: return "USD";
    case CurrencyEnum::CNY: return "CNY";
    case CurrencyEnum::EUR: return "EUR";
  }
  // Reached only by a value cast from outside the enumerators.
  return "USD";
}

// A missing "isEnabled" is no error: the member keeps its default of false, so Init drops that
// asset.
void ICConfigBase::Read(const nlohmann::json& asset, std::string_view where) {
  if (auto it = asset.find("isEnabled"); it != asset.end()) {
    if (!it->is_boolean()) throw std::runtime_error(fmt::format("{}: \"isEnabled\" must be true or false", where));
    isEnabled = it->get<bool>();
  }
}

// The local static is built on first call, so registration during static initialisation never
// meets an unbuilt registry.
engine::FactoryRegistry<ICConfigBase>& icConfigClasses() {
  static engine::FactoryRegistry<ICConfigBase> r;
  return r;
}

engine::FactoryRegistry<ICMgrBase>& icMgrClasses() {
  static engine::FactoryRegistry<ICMgrBase> r;
  return r;
}

ICMgr* ICMgr::Creat() {
  if (ICMgr* existing = _ins.get()) return existing;
  engine::GameObject& object = engine::world().createObject("ICMgr");
  ICMgr* mgr = &object.addComponent<ICMgr>();
  // Set before Init, so a back-end that calls Creat while being set up gets this dispatcher
  // instead of making a second one.
  _ins = mgr;
  mgr->Init();
  return mgr;
}

void ICMgr::Init() {
  ICBases_.clear();
  engine::Assets* assets = world().assets();
  if (!assets) return engine::log::missing(gameObject(), "the asset store", "no information collectors are made");
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  fs::path folder = assets->resourcesDir() / kConfigFolder;
  if (fs::is_directory(folder, ec))
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.is_regular_file(ec) && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory iteration has no fixed order; sorting by name keeps the order of set-up and event
  // delivery the same everywhere.
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    std::string path = std::string(kConfigFolder) + "/" + name;
    auto j = assets->json(path);  // a malformed asset is logged by the store
    if (!j) continue;
    // Anything but an object with a string "type" yields an empty type, which ends in the warning
    // below.
    std::string type = j->is_object() && j->contains("type") && (*j)["type"].is_string() ? (*j)["type"].get<std::string>() : "";
    std::unique_ptr<ICConfigBase> config = type.empty() ? nullptr : icConfigClasses().create(type);
    if (!config) {
      engine::log::warning(fmt::format("analytics: {} is no analytics configuration (type \"{}\"); skipped", path, type));
      continue;
    }
    try {
      config->Read(*j, path);
    } catch (const std::exception& e) {
      engine::log::error(fmt::format("analytics: {}; skipped", e.what()));
      continue;
    }
    if (!config->isEnabled) continue;
    std::string cls = config->IcMgrPath();
    std::unique_ptr<ICMgrBase> backend = icMgrClasses().create(cls);
    if (!backend) {
      engine::log::error(fmt::format("analytics: {} names the back-end {}, which does not exist; skipped", path, cls));
      continue;
    }
    ICBases_.push_back(std::move(backend));
    // The configuration dies at the end of this pass, so a back-end must copy what it needs from
    // it.
    ICBases_.back()->Init(*config);
  }
}

void ICMgr::SendEvent(const std::string& key, IcSdkEnum icSdkEnum) {
  FunctionStruct f;
  f.icSdkEnum = icSdkEnum;
  f.key = key;
  FiltrationSdk(f, FunctionStructEnum::SendEvent_KEY);
}

void ICMgr::SendEvent(const std::string& key, const std::string& value, IcSdkEnum icSdkEnum) {
  FunctionStruct f;
  f.icSdkEnum = icSdkEnum;
  f.key = key;
  f.value = value;
  FiltrationSdk(f, FunctionStructEnum::SendEvent_KEY_VALUE);
}

void ICMgr::SendEvent(const std::string& eventName, const EventParams& dict, IcSdkEnum icSdkEnum) {
  FunctionStruct f;
  f.icSdkEnum = icSdkEnum;
  f.eventName = eventName;
  f.dict = dict;
  FiltrationSdk(f, FunctionStructEnum::SendEvent_DICT);
}

void ICMgr::BuyEvent(const std::string& commodityName, float price, IcSdkEnum icSdkEnum, CurrencyEnum currencyEnum) {
  FunctionStruct f;
  f.icSdkEnum = icSdkEnum;
  f.commodityName = commodityName;
  f.price = price;
  f.currencyEnum = currencyEnum;
  FiltrationSdk(f, FunctionStructEnum::BuyEvent);
}

void ICMgr::FiltrationSdk(const FunctionStruct& f, FunctionStructEnum kind) {
  const auto asked = static_cast<uint32_t>(f.icSdkEnum);
  for (const auto& backend : ICBases_) {
    const auto own = static_cast<uint32_t>(backend->GetIcSdkEnum());
    // Asking for PLU and Adjust gives 1 | 64 = 65: Adjust passes since 64 & 65 = 64, while
    // AppsFlyer is skipped since 2 & 65 = 0.
    if (asked != 0 && (own & asked) != own) continue;
    switch (kind) {
      case FunctionStructEnum::SendEvent_KEY: backend->SendEvent(f.key); break;
      case FunctionStructEnum::SendEvent_KEY_VALUE: backend->SendEvent(f.key, f.value); break;
      case FunctionStructEnum::SendEvent_DICT: backend->SendEvent(f.eventName, f.dict); break;
      case FunctionStructEnum::BuyEvent: backend->BuyEvent(f.commodityName, f.price, f.currencyEnum); break;
    }
  }
}

void ICMgr::Close() {
  for (const auto& backend : ICBases_) backend->Close();
}

void ICMgr::OnApplicationPause(bool pauseStatus) {
  for (const auto& backend : ICBases_) backend->OnApplicationPause(pauseStatus);
}

void ICMgr::update() {
  for (const auto& backend : ICBases_) backend->OnUpdate();
}

void ICMgr::onDestroy() {
  // The end of the run: every back-end is closed once.
  if (!closed_) {
    // Set before Close, so a repeated onDestroy closes nothing again.
    closed_ = true;
    Close();
  }
}

}  // namespace InformationCollection
