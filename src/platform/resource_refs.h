#pragma once
// Field types that name things in content: templates, pictures, sound clips and
// armatures by resource name, and objects or components inside a tree by path.
#include <functional>
#include <string>
#include <vector>

#include "platform/content_check.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace lb {

class Content;
class Template;
struct ClipInfo;
struct PictureInfo;
struct ArmatureDef;

// A name that content passes on (a button's scene, say), checked once every file has loaded.
struct NameUse {
  NameKind kind = NameKind::none;
  std::string name;    // for a level, the whole resource name (prefix included)
  std::string file, object, key;
};

// Carries what a field reader needs: where it is (for error messages), the content
// for names, and the tree being built for paths (resolved once the tree is whole).
class LoadContext {
 public:
  const Content* content = nullptr;
  std::string file, object, key;
  Object* root = nullptr;              // the template instance (null in a scene)
  std::vector<Object*> scene_roots;    // a scene's top-level objects
  std::vector<std::function<void()>> fixups;
  // Set while content is being checked: faults of one field or path are collected there
  // (the rest of the tree is still read), and names passed on are recorded for later.
  const Problems* problems = nullptr;
  std::vector<NameUse>* uses = nullptr;

  [[noreturn]] void fail(const std::string& what) const { throw ContentError(file, object, key, what); }
  // "" or "." is `from` (the template instance the field belongs to); "a/b" goes down by
  // child names; "/a/b" starts at the scene.
  Object* resolve_path(const std::string& path, Object* from) const;
  Object* current = nullptr;  // the object whose fields are being read
  Object* base = nullptr;     // where its relative paths start: the template instance it belongs to
  void run_fixups();
};


// A resource name checked against the content when read.
struct TemplateRef {
  std::string name;
  const Template* get() const { return tpl; }
  explicit operator bool() const { return tpl != nullptr; }
  const Template* tpl = nullptr;
};
struct PictureRef {
  std::string name;
  const PictureInfo* info = nullptr;
  explicit operator bool() const { return !name.empty(); }
};
struct ClipRef {
  std::string name;
  const ClipInfo* info = nullptr;
  explicit operator bool() const { return info != nullptr; }
};
struct ArmatureRef {
  std::string name;
  const ArmatureDef* def = nullptr;
  explicit operator bool() const { return def != nullptr; }
};

namespace detail {
const Template* find_template(LoadContext&, const std::string&);
const PictureInfo* find_picture(LoadContext&, const std::string&);
const ClipInfo* find_clip(LoadContext&, const std::string&);
const ArmatureDef* find_armature(LoadContext&, const std::string&);

template <class R, auto Find>
struct NamedTraits {
  static void read(R& out, const Json& j, LoadContext& ctx) {
    out = R{};
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    if (!j.is_string()) ctx.fail("expected a resource name");
    out.name = j.get<std::string>();
    auto* p = Find(ctx, out.name);
    if (!p) ctx.fail("no resource named '" + out.name + "'");
    if constexpr (std::is_same_v<R, TemplateRef>) out.tpl = p;
    else if constexpr (std::is_same_v<R, ArmatureRef>) out.def = p;
    else out.info = p;
  }
  static Json write(const R& r) { return r.name; }
  static void hash(const R& r, Hasher& h) { h.str(r.name); }
};
}  // namespace detail

template <> struct FieldTraits<TemplateRef> : detail::NamedTraits<TemplateRef, detail::find_template> { static const char* type_name() { return "template"; } };
template <> struct FieldTraits<PictureRef> : detail::NamedTraits<PictureRef, detail::find_picture> { static const char* type_name() { return "picture"; } };
template <> struct FieldTraits<ClipRef> : detail::NamedTraits<ClipRef, detail::find_clip> { static const char* type_name() { return "clip"; } };
template <> struct FieldTraits<ArmatureRef> : detail::NamedTraits<ArmatureRef, detail::find_armature> { static const char* type_name() { return "armature"; } };

// References to an object, or to a component of a type, inside the tree by path.
template <class T>
struct FieldTraits<Ref<T>> {
  static const char* type_name() { return std::is_same_v<T, Object> ? "object" : "component"; }
  static void read(Ref<T>& out, const Json& j, LoadContext& ctx) {
    out = Ref<T>{};
    if (j.is_null()) return;
    if (!j.is_string()) ctx.fail("expected a path to an object");
    std::string path = j.get<std::string>();
    Object* from = ctx.base ? ctx.base : ctx.current;
    std::string key = ctx.key, object = ctx.object;
    Ref<T>* dst = &out;
    LoadContext* c = &ctx;
    ctx.fixups.push_back([dst, path, from, key, object, c] {
      Object* o = c->resolve_path(path, from);
      if (!o) throw ContentError(c->file, object, key, "no object at path '" + path + "'");
      if constexpr (std::is_same_v<T, Object>) {
        *dst = o->ref();
      } else {
        T* comp = o->get<T>();
        if (!comp) throw ContentError(c->file, object, key, "the object at '" + path + "' has no " + T::static_type().name);
        *dst = Ref<T>(comp);
      }
    });
  }
  static Json write(const Ref<T>& r) {
    if (!r) return nullptr;
    return object_of(r.get())->name();
  }
  static void hash(const Ref<T>& r, Hasher& h) {
    uint64_t s = r ? object_of(r.get())->serial() : 0;
    h.pod(s);
  }
};

}  // namespace lb
