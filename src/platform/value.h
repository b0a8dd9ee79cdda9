#pragma once
// Loosely typed values carried by messages, delayed calls and widget bindings.
#include <string>
#include <type_traits>
#include <variant>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/res_name.h"

namespace lb {

using Value = std::variant<std::monostate, bool, int, float, std::string, ObjectRef, Vec2, Vec3, Color>;

Object* value_object(const Value& v);

// Converts a value to a receiver's parameter type; numbers convert among themselves,
// a mismatch gives the type's default so a mistyped message never crashes a receiver.
template <class T>
T value_as(const Value& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, bool> || std::is_arithmetic_v<D> || std::is_enum_v<D>) {
    double n = 0;
    if (auto* b = std::get_if<bool>(&v)) n = *b;
    else if (auto* i = std::get_if<int>(&v)) n = *i;
    else if (auto* f = std::get_if<float>(&v)) n = *f;
    if constexpr (std::is_same_v<D, bool>) return n != 0;
    else return static_cast<D>(n);
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
  } else if constexpr (std::is_same_v<D, ResName>) {
    if (auto* s = std::get_if<std::string>(&v)) return ResName(*s);
    return {};
  } else if constexpr (std::is_same_v<D, ObjectRef>) {
    if (auto* r = std::get_if<ObjectRef>(&v)) return *r;
    return {};
  } else if constexpr (std::is_same_v<D, Value>) {
    return v;
  } else {
    if (auto* x = std::get_if<D>(&v)) return *x;
    return {};
  }
}

template <class T>
Value to_value(T&& x) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, Value>) return x;
  else if constexpr (std::is_same_v<D, bool>) return Value(x);
  else if constexpr (std::is_enum_v<D>) return Value(static_cast<int>(x));
  else if constexpr (std::is_integral_v<D>) return Value(static_cast<int>(x));
  else if constexpr (std::is_floating_point_v<D>) return Value(static_cast<float>(x));
  else if constexpr (std::is_convertible_v<D, std::string>) return Value(std::string(x));
  else if constexpr (std::is_same_v<D, std::nullptr_t>) return Value(ObjectRef{});
  else return Value(x);
}

}  // namespace lb
