#pragma once
// One static reflection table per component type: its editor fields (driving template
// and scene loading, hashing and the sandbox editor), its message receivers and its
// methods callable by name (delayed calls, widget and animation bindings).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/hash.h"
#include "platform/value.h"

namespace lb {

using Json = nlohmann::ordered_json;
class Component;
class LoadContext;

// A content error names the file, the object and the key. One error can also carry every
// fault a load found (its message lists them, one a line).
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string object, std::string key, std::string what)
      : std::runtime_error(file + ": " + (object.empty() ? "" : object + ": ") +
                           (key.empty() ? "" : "'" + key + "': ") + what),
        file_(std::move(file)), object_(std::move(object)), key_(std::move(key)) {}
  explicit ContentError(std::vector<std::string> all)
      : std::runtime_error(joined(all)), all_(std::move(all)) {}
  const std::string& file() const { return file_; }
  const std::string& object() const { return object_; }
  const std::string& key() const { return key_; }
  // Every fault, one message each (just this one's own when it carries no list).
  std::vector<std::string> all() const { return all_.empty() ? std::vector<std::string>{what()} : all_; }

 private:
  static std::string joined(const std::vector<std::string>& all) {
    std::string s;
    for (auto& e : all) s += (s.empty() ? "" : "\n") + e;
    return s;
  }
  std::string file_, object_, key_;
  std::vector<std::string> all_;
};

// Numbers from content: a whole number must fit the field (no wrapping) and a decimal one
// must stay finite as a float (1e308 is a double but no float). Each returns why the value
// doesn't fit, or null when it was stored.
template <class T>
const char* read_integer(const Json& j, T& out) {
  using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
  static const std::string range = "expected a whole number from " + std::to_string(std::numeric_limits<U>::min()) +
                                   " to " + std::to_string(std::numeric_limits<U>::max());
  if (!j.is_number_integer()) return range.c_str();
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<U>::max())) return range.c_str();
    out = static_cast<T>(static_cast<U>(v));
  } else {
    int64_t v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<U>) {
      if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<U>::max())) return range.c_str();
    } else {
      if (v < static_cast<int64_t>(std::numeric_limits<U>::min()) || v > static_cast<int64_t>(std::numeric_limits<U>::max()))
        return range.c_str();
    }
    out = static_cast<T>(static_cast<U>(v));
  }
  return nullptr;
}

template <class T>
const char* read_finite(const Json& j, T& out) {
  static_assert(std::is_floating_point_v<T>);
  if (!j.is_number()) return "expected a number";
  double d = j.get<double>();
  if (!std::isfinite(d) || !std::isfinite(static_cast<T>(d)))
    return std::is_same_v<T, float> ? "expected a finite number within a float's range (about 3.4e38)"
                                    : "expected a finite number";
  out = static_cast<T>(d);
  return nullptr;
}

// How a field type reads from content, hashes and shows itself. Specialised below for
// the scalar types; references and resource names specialise it in their own headers.
template <class T, class = void>
struct FieldTraits;

struct FieldInfo {
  std::string name;
  std::string type_name;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<void(const Component&, Hasher&)> hash;
  std::function<Value(const Component&)> get;          // monostate for non-scalar fields
  std::function<bool(Component&, const Value&)> set;  // false for non-scalar fields
};

using Receiver = std::function<void(Component&, const Value*, size_t)>;
using Method = std::function<void(Component&, const Value&)>;

// What a name in content refers to, for the checks that it exists.
enum class NameKind { none, scene, template_name, picture, clip, armature, level };

// What a callable method's argument is, so a binding that passes one is checked at load:
// its type, and whether it names something content must have (a level is level data named
// `prefix` + the argument).
struct MethodArg {
  enum Param { no_param, number, text, other } param = no_param;
  NameKind names = NameKind::none;
  std::string prefix;
};
inline MethodArg names_scene() { return {MethodArg::text, NameKind::scene, ""}; }
inline MethodArg names_level(std::string prefix) { return {MethodArg::text, NameKind::level, std::move(prefix)}; }

// Name tables that a message or call looks up by a literal without making a string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

// The per-frame steps a component type overrides; the frame skips the others.
enum StepHook : uint8_t { hook_physics = 1, hook_frame = 2, hook_advance = 4, hook_late = 8, hook_all = 15 };

// Message names as small numbers shared by every type: a send looks its name up once,
// then each component's type answers by index.
class MessageNames {
 public:
  static constexpr uint32_t none = ~uint32_t(0);
  static uint32_t intern(std::string_view n) {
    auto& t = table();
    auto it = t.find(n);
    if (it != t.end()) return it->second;
    uint32_t id = static_cast<uint32_t>(t.size());
    t.emplace(std::string(n), id);
    return id;
  }
  // `none` for a name no type receives.
  static uint32_t find(std::string_view n) {
    auto& t = table();
    auto it = t.find(n);
    return it == t.end() ? none : it->second;
  }

 private:
  static NameMap<uint32_t>& table() {
    static NameMap<uint32_t> t;
    return t;
  }
};

struct TypeInfo {
  std::string name;
  size_t index = 0;  // dense, in order of definition: for per-type tables
  uint8_t hooks = hook_all;  // a type not defined through the registry runs every step
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  NameMap<Receiver> receivers;
  std::vector<const Receiver*> receivers_by_id;  // index: MessageNames id; null where none
  NameMap<Method> methods;
  NameMap<MethodArg> method_args;

  const FieldInfo* field(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const Receiver* receiver(std::string_view n) const {
    auto it = receivers.find(n);
    return it == receivers.end() ? nullptr : &it->second;
  }
  const Receiver* receiver(uint32_t message_id) const {
    return message_id < receivers_by_id.size() ? receivers_by_id[message_id] : nullptr;
  }
  const Method* method(std::string_view n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
  }
  const MethodArg* method_arg(std::string_view n) const {
    auto it = method_args.find(n);
    return it == method_args.end() ? nullptr : &it->second;
  }
};

class TypeRegistry {
 public:
  template <class T>
  static TypeInfo& define(const char* name);
  static const TypeInfo* find(const std::string& name) {
    auto it = types().find(name);
    return it == types().end() ? nullptr : it->second;
  }
  // Types defined so far: one past the highest index (per-type tables make room for all).
  static size_t count() { return next_index(); }
  static std::vector<const TypeInfo*> all() {
    std::vector<const TypeInfo*> out;
    for (auto& [k, v] : types()) out.push_back(v);
    return out;
  }

 private:
  static size_t& next_index() {
    static size_t n = 0;
    return n;
  }
  static std::map<std::string, TypeInfo*>& types() {
    static std::map<std::string, TypeInfo*> t;
    return t;
  }
};

// A number the program reads as freely as the plain value but writes only through its
// owner's setter, which keeps something else in step with it (a unit's camp and the
// manager's per-camp row lists). Reflection reads, writes and hashes it as the value.
template <class T, class Owner>
class Guarded {
 public:
  using value_type = T;
  constexpr operator T() const { return v_; }
  constexpr T value() const { return v_; }

 private:
  friend Owner;
  template <class, class>
  friend struct FieldTraits;
  Guarded& operator=(const Guarded&) = default;
  void set(T v) { v_ = v; }
  T v_{};
};

template <class T, class Owner>
struct FieldTraits<Guarded<T, Owner>> {
  static const char* type_name() { return FieldTraits<T>::type_name(); }
  static void read(Guarded<T, Owner>& out, const Json& j, LoadContext& ctx) {
    T v = out.v_;
    FieldTraits<T>::read(v, j, ctx);
    out.v_ = v;
  }
  static Json write(const Guarded<T, Owner>& v) { return FieldTraits<T>::write(v.v_); }
  static void hash(const Guarded<T, Owner>& v, Hasher& h) { FieldTraits<T>::hash(v.v_, h); }
  // Reflection's own write: used while an object is made, before anything depends on it.
  static void assign(Guarded<T, Owner>& out, T v) { out.v_ = v; }
};

namespace detail {
template <class T>
struct is_guarded : std::false_type {};
template <class T, class O>
struct is_guarded<Guarded<T, O>> : std::true_type {};

template <class T>
constexpr bool is_scalar_field =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, ResName> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

template <class... A, size_t... I>
auto unpack(const Value* args, size_t n, std::index_sequence<I...>) {
  static const Value none{};
  return std::tuple<std::decay_t<A>...>{value_as<std::decay_t<A>>(I < n ? args[I] : none)...};
}
}  // namespace detail

class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field of class C (the component itself or one of its bases).
  template <class C, class M>
  TypeBuilder& field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<Component, C>);
    auto acc = [member](Component& c) -> M& { return static_cast<C&>(c).*member; };
    auto cacc = [member](const Component& c) -> const M& { return static_cast<const C&>(c).*member; };
    FieldInfo f;
    f.name = name;
    f.type_name = FieldTraits<M>::type_name();
    f.read = [acc](Component& c, const Json& j, LoadContext& ctx) { FieldTraits<M>::read(acc(c), j, ctx); };
    f.write = [cacc](const Component& c) { return FieldTraits<M>::write(cacc(c)); };
    f.hash = [cacc](const Component& c, Hasher& h) { FieldTraits<M>::hash(cacc(c), h); };
    if constexpr (detail::is_scalar_field<M>) {
      f.get = [cacc](const Component& c) { return to_value(cacc(c)); };
      f.set = [acc](Component& c, const Value& v) { acc(c) = value_as<M>(v); return true; };
    } else if constexpr (detail::is_guarded<M>::value) {
      using V = typename M::value_type;
      f.get = [cacc](const Component& c) { return to_value(cacc(c).value()); };
      f.set = [acc](Component& c, const Value& v) { FieldTraits<M>::assign(acc(c), value_as<V>(v)); return true; };
    } else {
      f.get = [](const Component&) { return Value{}; };
      f.set = [](Component&, const Value&) { return false; };
    }
    for (auto& old : info_.fields)
      if (old.name == f.name) { old = std::move(f); return *this; }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A message receiver: its parameters are filled from the message's values in order.
  template <class C, class R, class... A>
  TypeBuilder& receiver(const char* name, R (C::*fn)(A...)) {
    Receiver& slot = info_.receivers[name];
    slot = [fn](Component& c, const Value* args, size_t n) {
      auto tup = detail::unpack<A...>(args, n, std::index_sequence_for<A...>{});
      std::apply([&](auto&&... a) { (static_cast<C&>(c).*fn)(a...); }, tup);
    };
    // Map nodes never move, so the table can point at the entry.
    uint32_t id = MessageNames::intern(name);
    if (info_.receivers_by_id.size() <= id) info_.receivers_by_id.resize(id + 1, nullptr);
    info_.receivers_by_id[id] = &slot;
    return *this;
  }

  // A method callable by name with none or one argument. `names` says what content a text
  // argument names (names_scene(), names_level(prefix)), so bindings are checked at load.
  template <class C, class R, class... A>
  TypeBuilder& method(const char* name, R (C::*fn)(A...), MethodArg names = {}) {
    static_assert(sizeof...(A) <= 1, "callable methods take at most one argument");
    info_.methods[name] = [fn](Component& c, const Value& v) {
      if constexpr (sizeof...(A) == 0) (static_cast<C&>(c).*fn)();
      else (static_cast<C&>(c).*fn)(value_as<std::decay_t<A>...>(v));
    };
    MethodArg arg = names;
    if constexpr (sizeof...(A) == 0) {
      arg.param = MethodArg::no_param;
    } else {
      using P = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
      arg.param = std::is_same_v<P, std::string> ? MethodArg::text
                  : (std::is_arithmetic_v<P> || std::is_enum_v<P>) ? MethodArg::number
                                                                   : MethodArg::other;
    }
    info_.method_args[name] = std::move(arg);
    return *this;
  }

  // A receiver that is also callable by name (most of the game's handlers are both).
  template <class C, class R, class... A>
  TypeBuilder& handler(const char* name, R (C::*fn)(A...)) {
    receiver(name, fn);
    if constexpr (sizeof...(A) <= 1) method(name, fn);
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
// True unless T plainly inherits the base's empty step (an override it hides, or
// overloads, count as its own).
#define LB_STEP_OVERRIDDEN(hook, sig)                                             \
  template <class T>                                                             \
  constexpr bool overrides_##hook() {                                            \
    if constexpr (requires { &T::hook; })                                         \
      return !std::is_same_v<decltype(&T::hook), sig>;                           \
    else                                                                         \
      return true;                                                               \
  }
LB_STEP_OVERRIDDEN(on_physics, void (Component::*)())
LB_STEP_OVERRIDDEN(on_frame, void (Component::*)())
LB_STEP_OVERRIDDEN(on_advance, void (Component::*)(float))
LB_STEP_OVERRIDDEN(on_late, void (Component::*)())
#undef LB_STEP_OVERRIDDEN
}  // namespace detail

template <class T>
TypeInfo& TypeRegistry::define(const char* name) {
  auto* info = new TypeInfo;  // lives for the program, like the type itself
  info->name = name;
  info->index = next_index()++;
  info->hooks = uint8_t((detail::overrides_on_physics<T>() ? hook_physics : 0) |
                        (detail::overrides_on_frame<T>() ? hook_frame : 0) |
                        (detail::overrides_on_advance<T>() ? hook_advance : 0) |
                        (detail::overrides_on_late<T>() ? hook_late : 0));
  info->create = [] { return std::unique_ptr<Component>(new T()); };
  TypeBuilder b(*info);
  T::reflect(b);
  types()[name] = info;
  return *info;
}

// ---- scalar field traits ----

class LoadContext;
[[noreturn]] void content_fail(LoadContext& ctx, const std::string& what);

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
  static const char* type_name() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_enum_v<T>) return "enum";
    else if constexpr (std::is_integral_v<T>) return "int";
    else return "float";
  }
  static void read(T& out, const Json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) content_fail(ctx, "expected true or false");
      out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      if (const char* why = read_integer(j, out)) content_fail(ctx, why);
    } else {
      if (const char* why = read_finite(j, out)) content_fail(ctx, why);
    }
  }
  static Json write(const T& v) {
    if constexpr (std::is_enum_v<T>) return static_cast<long long>(v);
    else return v;
  }
  static void hash(const T& v, Hasher& h) { h.pod(v); }
};

template <>
struct FieldTraits<std::string> {
  static const char* type_name() { return "string"; }
  static void read(std::string& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) content_fail(ctx, "expected a string");
    out.assign(j.get_ref<const std::string&>());
  }
  static Json write(const std::string& v) { return v; }
  static void hash(const std::string& v, Hasher& h) { h.str(v); }
};

// A text kept once for the program: reads, writes and hashes as the same string, but each
// copy of a template takes it without making one.
template <>
struct FieldTraits<ResName> {
  static const char* type_name() { return "string"; }
  static void read(ResName& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) content_fail(ctx, "expected a string");
    out = ResName(j.get_ref<const std::string&>());
  }
  static Json write(const ResName& v) { return v.str(); }
  static void hash(const ResName& v, Hasher& h) { h.str(v.str()); }
};

template <class V, size_t N>
struct FloatTupleTraits {
  static void read(V& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() < (N == 4 ? 3 : 2) || j.size() > N) content_fail(ctx, "expected an array of " + std::to_string(N) + " numbers");
    float* f = reinterpret_cast<float*>(&out);
    for (size_t i = 0; i < j.size(); ++i)
      if (const char* why = read_finite(j[i], f[i])) content_fail(ctx, "[" + std::to_string(i) + "]: " + why);
  }
  static Json write(const V& v) {
    const float* f = reinterpret_cast<const float*>(&v);
    return Json(std::vector<float>(f, f + N));
  }
  static void hash(const V& v, Hasher& h) { h.pod(v); }
};
template <> struct FieldTraits<Vec2> : FloatTupleTraits<Vec2, 2> { static const char* type_name() { return "vec2"; } };
template <> struct FieldTraits<Vec3> : FloatTupleTraits<Vec3, 3> { static const char* type_name() { return "vec3"; } };
template <> struct FieldTraits<Color> : FloatTupleTraits<Color, 4> { static const char* type_name() { return "color"; } };

template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
  static std::string type_name() { return std::string("list of ") + FieldTraits<T>::type_name(); }
  static void read(std::vector<T, A>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) content_fail(ctx, "expected a list");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::read(out[i], j[i], ctx);
  }
  static Json write(const std::vector<T, A>& v) {
    Json a = Json::array();
    for (auto& x : v) a.push_back(FieldTraits<T>::write(x));
    return a;
  }
  static void hash(const std::vector<T, A>& v, Hasher& h) {
    h.pod(uint64_t(v.size()));
    for (auto& x : v) FieldTraits<T>::hash(x, h);
  }
};

}  // namespace lb

// Declares the reflection hooks inside a component class.
#define LB_COMPONENT(T)                                                        \
 public:                                                                       \
  static const ::lb::TypeInfo& static_type();                                  \
  const ::lb::TypeInfo& type() const override { return static_type(); }        \
                                                                               \
 private:

// Defines the reflection table in one source file; registers the type by name.
#define LB_REGISTER(T)                                                         \
  const ::lb::TypeInfo& T::static_type() {                                     \
    static const ::lb::TypeInfo& info = ::lb::TypeRegistry::define<T>(#T);     \
    return info;                                                               \
  }                                                                            \
  static const bool lb_registered_##T [[maybe_unused]] = (T::static_type(), true);
