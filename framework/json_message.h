#pragma once
// Messages of the HTTP message channel: plain classes whose listed public fields are written as
// one compact JSON object, in the order listed, under their own names.
//
//   struct RankQuest : VURovev::Common::JsonMessage {
//     MESSAGE_ID(RankQuest, KRGame::Base::MessageID::MainID_Game, KRGame::Base::MessageID::SubID_RankQuest)
//     int32_t KindID = 1;
//     std::optional<std::string> Machine;  // a text that may be null
//     MESSAGE_FIELDS(KindID, Machine)
//   };
//
// Field kinds: integers, float, double, bool, std::string, std::optional<std::string> (null when
// empty), nested classes with MESSAGE_FIELDS, and std::vector of any of these.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace VURovev::Common {

using Bytes = std::vector<uint8_t>;
using Json = nlohmann::ordered_json;

// The (main, sub) pair that selects a message's server operation; the code is main * 10000 + sub
// in unsigned 32-bit arithmetic.
struct MessageIDAttribute {
  uint32_t main = 0;
  uint32_t sub = 0;
};

class IMessage {
 public:
  virtual ~IMessage() = default;
  virtual void ToData(Bytes& d) const = 0;
  virtual void FromData(const Bytes& d) = 0;
  // The id pair declared by the message's own class; none when it declares none (an id pair is
  // not inherited).
  virtual std::optional<MessageIDAttribute> MessageID() const { return std::nullopt; }
};

namespace json_fields {
template <class T>
concept HasFields = requires(const T& c, T& m, Json& j, const Json& cj, std::string& problem) {
  c.writeJson(j);
  { m.readJson(cj, problem) } -> std::same_as<bool>;
};

// A float as the double with the same shortest decimal text, so 0.1f is written as 0.1.
double shortestDouble(float v);

// The member of that name, or else the first whose name matches ignoring letter case.
const Json* member(const Json& object, std::string_view name);

template <class T>
Json toJson(const T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_integral_v<T> ||
                std::is_same_v<T, double>) {
    return Json(v);
  } else if constexpr (std::is_same_v<T, float>) {
    return Json(shortestDouble(v));
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return v ? Json(*v) : Json(nullptr);
  } else if constexpr (HasFields<T>) {
    Json j = Json::object();
    v.writeJson(j);
    return j;
  } else {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(toJson(e));
    return a;
  }
}

template <class T>
bool fromJson(const Json& j, T& out, std::string& problem) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return (problem = "a true or false"), false;
    out = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) return (problem = "a whole number"), false;
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return (problem = "a number in range"), false;
      out = static_cast<T>(u);
    } else {
      auto s = j.get<int64_t>();
      if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        return (problem = "a number in range"), false;
      out = static_cast<T>(s);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return (problem = "a number"), false;
    out = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) {
      out.clear();
    } else {
      if (!j.is_string()) return (problem = "a text"), false;
      out = j.get<std::string>();
    }
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    if (j.is_null()) {
      out.reset();
    } else {
      if (!j.is_string()) return (problem = "a text or null"), false;
      out = j.get<std::string>();
    }
  } else if constexpr (HasFields<T>) {
    if (!j.is_object()) return (problem = "an object"), false;
    return out.readJson(j, problem);
  } else {
    if (j.is_null()) {
      out.clear();
      return true;
    }
    if (!j.is_array()) return (problem = "a list"), false;
    T items;
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      if (!fromJson(j[i], item, problem)) return (problem = "[" + std::to_string(i) + "] " + problem), false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
  }
  return true;
}

template <class T>
bool readField(const Json& object, const char* name, T& out, std::string& problem) {
  const Json* j = member(object, name);
  if (!j) return true;  // a field without a member keeps its constructor value
  if (fromJson(*j, out, problem)) return true;
  if (problem.find(" wants ") == std::string::npos)
    problem = std::string(name) + " wants " + problem;
  else
    problem = std::string(name) + "." + problem;
  return false;
}
}  // namespace json_fields

class JsonMessage : public IMessage {
 public:
  void ToData(Bytes& d) const override { d = Serialize(*this); }
  void FromData(const Bytes&) override {}
  Bytes GetBytes() const { return Serialize(*this); }

  // The UTF-8 bytes of the message's compact JSON text; the message's own class decides its fields.
  static Bytes Serialize(const JsonMessage& obj);
  // A T read from UTF-8 JSON bytes: members matched to fields by name (exact, else ignoring case),
  // unknown members ignored, missing ones left as constructed. None for no bytes; none, with an
  // error in the log naming the type and the problem, for bytes that are not such an object.
  template <class T>
  static std::optional<T> Deserialize(const std::optional<Bytes>& data) {
    if (!data) return std::nullopt;
    std::string problem;
    std::optional<Json> j = parse(*data, problem);
    T out{};
    if (j && !j->is_object()) problem = "the text is not a JSON object";
    if (j && j->is_object() && out.readJson(*j, problem)) return out;
    reportUnreadable(typeid(T), problem);
    return std::nullopt;
  }

  virtual void writeJson(Json&) const {}
  virtual bool readJson(const Json&, std::string&) { return true; }

 private:
  static std::optional<Json> parse(const Bytes& data, std::string& problem);
  static void reportUnreadable(const std::type_info& type, const std::string& problem);
};

}  // namespace VURovev::Common

#define VUROVEV_JSON_WRITE_FIELD(f) j[#f] = ::VURovev::Common::json_fields::toJson(this->f);
#define VUROVEV_JSON_READ_FIELD(f) \
  if (!::VURovev::Common::json_fields::readField(j, #f, this->f, problem)) return false;

// The message's fields, in the order they are written.
#define MESSAGE_FIELDS(...)                                                            \
  void writeJson(::VURovev::Common::Json& j) const {                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VUROVEV_JSON_WRITE_FIELD, __VA_ARGS__))   \
  }                                                                                    \
  bool readJson(const ::VURovev::Common::Json& j, std::string& problem) {              \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VUROVEV_JSON_READ_FIELD, __VA_ARGS__))    \
    return true;                                                                       \
  }
// The fields of a class that extends another message: the base's fields come first.
#define MESSAGE_FIELDS_EXTENDING(Base, ...)                                            \
  void writeJson(::VURovev::Common::Json& j) const {                                   \
    Base::writeJson(j);                                                                \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VUROVEV_JSON_WRITE_FIELD, __VA_ARGS__))   \
  }                                                                                    \
  bool readJson(const ::VURovev::Common::Json& j, std::string& problem) {              \
    if (!Base::readJson(j, problem)) return false;                                     \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VUROVEV_JSON_READ_FIELD, __VA_ARGS__))    \
    return true;                                                                       \
  }
// The id pair of a message class; a class derived from it declares its own or has none.
#define MESSAGE_ID(Class, mainId, subId)                                                   \
  std::optional<::VURovev::Common::MessageIDAttribute> MessageID() const override {        \
    if (typeid(*this) != typeid(Class)) return std::nullopt;                               \
    return ::VURovev::Common::MessageIDAttribute{static_cast<uint32_t>(mainId), static_cast<uint32_t>(subId)}; \
  }
