/*
 * Turns JSON into the rule configuration and the ad unit tables, and maps enumeration values to
 * the names used for class and asset lookup. Both readers work entry by entry: a bad entry is left
 * out and described in problems, while the good ones around it are kept. Callers therefore have to
 * look at problems as well as the result to learn whether the input was taken whole. The name
 * tables also serve as vocabulary, since the keys of an ad unit table are matched against the kind
 * names.
 */
#include "framework/ads/ad_types.h"

#include <fmt/format.h>

#include <array>
#include <limits>

namespace VURovev::AD {

namespace {
// Indexed by the enumeration's number, so the order must follow it. The spelling matters too: the
// manager code builds class names and asset names from these, for example "ADMOBConfig_Android".
constexpr std::array<std::string_view, kADMgrTypeCount> kMgrNames = {
    "ADMOB", "AudienceNetwork", "Mintegral", "Union", "TopOn", "AD4399",
    "IronSource", "EXTypeAD", "TencentAD", "JSAd", "Sunit", "Applove"};
constexpr std::array<std::string_view, 6> kKindNames = {"None", "RewardedVideo", "InterstitialVideo",
                                                        "Interstitial", "Native", "Banner"};
constexpr std::array<std::string_view, 6> kKindClasses = {"", "ADRewardedVideo", "ADInterstitialVideo",
                                                          "ADInterstitial", "ADNative", "ADBanner"};

bool readInt(const nlohmann::json& j, int32_t& out) {
  if (!j.is_number_integer()) return false;
  int64_t v = j.get<int64_t>();
  // Tested on the unsigned value, because one beyond the 64-bit signed range wraps when read as
  // int64_t: 18446744073709551615 would become -1 and pass the range check below.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    return false;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// The array member `name`, or null when it is absent or null; a member of another kind is a problem.
const nlohmann::json* arrayMember(const nlohmann::json& j, const char* name, std::string_view where,
                                  std::vector<std::string>& problems) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return nullptr;
  // A member of the wrong kind costs just its own section; the caller goes on with the rest of the
  // object.
  if (!it->is_array()) {
    problems.push_back(fmt::format("{}: \"{}\" must be a list", where, name));
    return nullptr;
  }
  return &*it;
}
}  // namespace

std::string_view ADMgrTypeName(ADMgrType t) {
  auto i = static_cast<int32_t>(t);
  // A number outside the table gives an empty name, from which ManagerClassName makes an empty
  // class name and Creat returns no manager.
  return i >= 0 && i < kADMgrTypeCount ? kMgrNames[static_cast<size_t>(i)] : std::string_view{};
}

std::string_view ADTypeName(ADType t) {
  auto i = static_cast<int32_t>(t);
  // Unlike the two other lookups, an unknown value falls back to a real name, "None".
  return i >= 0 && i < 6 ? kKindNames[static_cast<size_t>(i)] : kKindNames[0];
}

std::string_view ADKindClassName(ADType t) {
  auto i = static_cast<int32_t>(t);
  return i >= 0 && i < 6 ? kKindClasses[static_cast<size_t>(i)] : std::string_view{};
}

// Gives nullopt just when the text does not parse or its top level is not an object. Otherwise a
// configuration comes back even if entries were skipped. A field that is absent keeps its default
// from the struct.
std::optional<ADCenterConfig> ADCenterConfig::Parse(std::string_view text, std::string_view where,
                                                    std::vector<std::string>& problems) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Also a number too large for any number type, which is not a syntax error to the parser.
    problems.push_back(fmt::format("{}: not valid JSON: {}", where, e.what()));
    return std::nullopt;
  }
  if (!j.is_object()) {
    problems.push_back(fmt::format("{}: the configuration must be a JSON object", where));
    return std::nullopt;
  }
  ADCenterConfig cfg;
  if (const nlohmann::json* ads = arrayMember(j, "ADInfo", where, problems)) {
    for (size_t i = 0; i < ads->size(); ++i) {
      const nlohmann::json& e = (*ads)[i];
      std::string at = fmt::format("{}: ADInfo[{}]", where, i);
      if (!e.is_object()) {
        problems.push_back(at + ": must be an object; entry skipped");
        continue;
      }
      ADStruct a;
      // Holds the first problem found; the later checks test bad.empty() first, so an entry yields
      // one message at most. A null ADId counts as absent, but a null Id is refused by readInt.
      std::string bad;
      if (auto it = e.find("Id"); it != e.end() && !readInt(*it, a.Id)) bad = "\"Id\" must be a 32-bit whole number";
      if (auto it = e.find("ADMgrType"); bad.empty() && it != e.end() && !readInt(*it, a.ADMgrType))
        bad = "\"ADMgrType\" must be a 32-bit whole number";
      if (auto it = e.find("ADId"); bad.empty() && it != e.end() && !it->is_null()) {
        if (it->is_string())
          a.ADId = it->get<std::string>();
        else
          bad = "\"ADId\" must be a text";
      }
      if (!bad.empty()) {
        problems.push_back(fmt::format("{}: {}; entry skipped", at, bad));
        continue;
      }
      cfg.ADInfo->push_back(std::move(a));
    }
  }
  if (const nlohmann::json* rules = arrayMember(j, "RuleInfo", where, problems)) {
    for (size_t i = 0; i < rules->size(); ++i) {
      const nlohmann::json& e = (*rules)[i];
      std::string at = fmt::format("{}: RuleInfo[{}]", where, i);
      if (!e.is_object()) {
        problems.push_back(at + ": must be an object; entry skipped");
        continue;
      }
      RuleStruct r;
      std::string bad;
      if (auto it = e.find("Id"); it != e.end() && !readInt(*it, r.Id)) bad = "\"Id\" must be a 32-bit whole number";
      if (auto it = e.find("Ads"); bad.empty() && it != e.end() && !it->is_null()) {
        if (!it->is_array()) {
          bad = "\"Ads\" must be a list of ad ids";
        } else {
          for (const auto& id : *it) {
            int32_t v = 0;
            if (!readInt(id, v)) {
              // One unreadable id rejects the whole rule rather than shortening it: [1, "2", 3]
              // skips the rule instead of leaving 1 and 3. Whether the ids exist in ADInfo is not
              // checked here.
              bad = "\"Ads\" must be a list of ad ids";
              break;
            }
            r.Ads.push_back(v);
          }
        }
      }
      if (auto it = e.find("PlayDur"); bad.empty() && it != e.end() && !it->is_null()) {
        // is_number has to come first, since get<double> throws on a text. Both ends are allowed,
        // so 0 and 1e9 pass while -1 is refused.
        if (!it->is_number() || !(it->get<double>() >= 0) || it->get<double>() > 1e9)
          bad = "\"PlayDur\" must be a number of seconds, 0 or more";
        else
          r.PlayDur = static_cast<float>(it->get<double>());
      }
      if (!bad.empty()) {
        problems.push_back(fmt::format("{}: {}; entry skipped", at, bad));
        continue;
      }
      cfg.RuleInfo->push_back(std::move(r));
    }
  }
  return cfg;
}

ADConfigAsset ADConfigAsset::FromJson(const nlohmann::json& j, std::string_view where,
                                      std::vector<std::string>& problems) {
  ADConfigAsset table;
  if (!j.is_object()) {
    problems.push_back(fmt::format("{}: an ad unit table must be a JSON object", where));
    return table;
  }
  for (const auto& [key, value] : j.items()) {
    ADType kind = ADType::None;
    // Starts at 1 so that the key "None" is reported as no ad kind.
    for (int k = 1; k < 6; ++k)
      if (key == kKindNames[static_cast<size_t>(k)]) kind = static_cast<ADType>(k);
    if (kind == ADType::None) {
      problems.push_back(fmt::format("{}: \"{}\" is no ad kind; left out", where, key));
      continue;
    }
    if (!value.is_array()) {
      problems.push_back(fmt::format("{}: \"{}\" must be a list of ad unit ids", where, key));
      continue;
    }
    auto& list = table.lists_[static_cast<size_t>(kind)];
    // Created before the entries are checked, so a kind given as an empty list, or with no usable
    // entry, has an empty list, whereas a kind not mentioned has none and GetADInfo returns null
    // for it.
    if (!list) list.emplace();
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_string()) {
        problems.push_back(fmt::format("{}: {}[{}] must be a text; left out", where, key, i));
        continue;
      }
      // The false is the used flag: a new entry starts free for CreatAD to claim.
      list->push_back({value[i].get<std::string>(), false});
    }
  }
  return table;
}

void ADConfigAsset::Add(ADType type, std::string adUnitId) {
  auto i = static_cast<size_t>(type);
  // A negative value turns into a huge index in the cast and is caught by the size test.
  if (type == ADType::None || i >= lists_.size()) return;
  if (!lists_[i]) lists_[i].emplace();
  lists_[i]->push_back({std::move(adUnitId), false});
}

// Points into the table itself, so that CreatAD can set the used flag in place. Pointers to
// entries last until Add makes that list grow, which may move its elements.
std::vector<ADConfig::ADStruct>* ADConfigAsset::GetADInfo(ADType type) {
  auto i = static_cast<size_t>(static_cast<int32_t>(type));
  if (static_cast<int32_t>(type) < 0 || i >= lists_.size() || !lists_[i]) return nullptr;
  return &*lists_[i];
}

}  // namespace VURovev::AD
