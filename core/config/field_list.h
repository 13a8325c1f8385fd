#pragma once
// Configuration records list their fields once, in declaration order, as (name, member) pairs.
// JSON reading and writing, the validator's messages and the importer's carry-over of
// editor-set fields all walk that one list, so a record is never described twice.
//
//   struct ItemToQD {
//     int32_t Day = 0, items = 0, Number = 0;
//     static constexpr auto fields() {
//       return std::tuple{config::field("Day", &ItemToQD::Day), ...};
//     }
//   };
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace config {

// Image and object-template references are resource names: a sprite name, or the resource path
// of a template ("Prefabs/Hall/Money"). Empty means none is set.
using SpriteRef = std::string;
using TemplateRef = std::string;

template <class Owner, class T>
struct Field {
  std::string_view name;
  T Owner::*member;
  // References set in the editor may be left out of an asset; every other field must be there.
  bool required = true;
};

template <class Owner, class T>
constexpr Field<Owner, T> field(std::string_view name, T Owner::*member) {
  return {name, member, true};
}
// A tuning value an older asset may not carry yet: it keeps its default when left out.
template <class Owner, class T>
constexpr Field<Owner, T> optional(std::string_view name, T Owner::*member) {
  return {name, member, false};
}
// A sprite or template reference (or a list of them): optional in assets.
template <class Owner, class T>
constexpr Field<Owner, T> ref(std::string_view name, T Owner::*member) {
  return {name, member, false};
}

template <class T>
concept Record = requires { T::fields(); };

// Calls fn(fieldDescriptor, value&) for every field of the record, in declaration order.
template <Record T, class Fn>
void forEachField(T& record, Fn&& fn) {
  std::apply([&](const auto&... f) { (fn(f, record.*(f.member)), ...); }, T::fields());
}
template <Record T, class Fn>
void forEachField(const T& record, Fn&& fn) {
  std::apply([&](const auto&... f) { (fn(f, record.*(f.member)), ...); }, T::fields());
}

// The field names of a record, in declaration order.
template <Record T>
std::vector<std::string_view> fieldNames() {
  std::vector<std::string_view> out;
  std::apply([&](const auto&... f) { (out.push_back(f.name), ...); }, T::fields());
  return out;
}

// A configuration asset that cannot be read or breaks a rule; the message names the asset, the
// row and the field.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace config
