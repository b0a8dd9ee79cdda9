#pragma once
// Field types that name things in content: templates, pictures, sound clips and
// armatures by resource name, and objects or components inside a tree by path.
#include <functional>
#include <string>
#include <vector>

#include "platform/block_pool.h"
#include "platform/content_check.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/res_name.h"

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
  std::string file, object;
  Object* root = nullptr;              // the template instance (null in a scene)
  std::vector<Object*> scene_roots;    // a scene's top-level objects
  std::vector<std::function<void()>> fixups;
  // Set while content is being checked: faults of one field or path are collected there
  // (the rest of the tree is still read), and names passed on are recorded for later.
  const Problems* problems = nullptr;
  std::vector<NameUse>* uses = nullptr;

  // Where in the object a fault is ("Type.field" while a field is read). A field's is
  // written only when asked: most fields never fail nor keep it.
  const std::string& key() const {
    if (key_type_) {
      key_.assign(*key_type_).append(".").append(*key_field_);
      key_type_ = nullptr;
    }
    return key_;
  }
  void set_key(const char* k) {
    key_type_ = nullptr;
    key_.assign(k);
  }
  // Both strings outlive the field's reading (the type's name and the field's own key).
  void set_field_key(const std::string& type, const std::string& field) {
    key_type_ = &type;
    key_field_ = &field;
  }
  [[noreturn]] void fail(const std::string& what) const { throw ContentError(file, object, key(), what); }
  // "" or "." is `from` (the template instance the field belongs to); "a/b" goes down by
  // child names; "/a/b" starts at the scene.
  Object* resolve_path(const std::string& path, Object* from) const;
  Object* current = nullptr;  // the object whose fields are being read
  Object* base = nullptr;     // where its relative paths start: the template instance it belongs to
  void run_fixups();

  // A reference by path, resolved once the tree is whole. The records and their strings'
  // buffers are kept when a context is used again, so a copy of a template makes none.
  struct PathFixup {
    void (*resolve)(const LoadContext&, const PathFixup&) = nullptr;
    void* dst = nullptr;
    Object* from = nullptr;
    size_t functions_before = 0;  // fixups pushed before it: the two lists run in one order
    std::string path, key, object;
  };
  PathFixup& add_path_fixup();
  // Ready for another build: everything cleared, the buffers kept.
  void reset(const Content* c, const std::string& file_name);
  std::string build_path;  // the builder's path of the object being built

 private:
  mutable std::string key_;
  mutable const std::string* key_type_ = nullptr;
  const std::string* key_field_ = nullptr;
  std::vector<PathFixup> path_fixups_;
  size_t path_fixups_used_ = 0;
};


// A resource name checked against the content when read.
struct TemplateRef {
  ResName name;
  const Template* get() const { return tpl; }
  explicit operator bool() const { return tpl != nullptr; }
  const Template* tpl = nullptr;
};
struct PictureRef {
  ResName name;
  const PictureInfo* info = nullptr;
  explicit operator bool() const { return !name.empty(); }
};
struct ClipRef {
  ResName name;
  const ClipInfo* info = nullptr;
  explicit operator bool() const { return info != nullptr; }
};
// A list of clips to pick from; its storage comes from the block lists, so a unit made
// again fills its lists without the heap.
using ClipList = std::vector<ClipRef, PoolAllocator<ClipRef>>;
struct ArmatureRef {
  ResName name;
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
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
      out = R{};
      return;
    }
    if (!j.is_string()) ctx.fail("expected a resource name");
    out = R{};
    // The name stays when the look-up fails: a check that collects faults reads on.
    out.name = ResName(j.get_ref<const std::string&>());
    auto* p = Find(ctx, out.name);
    if (!p) ctx.fail("no resource named '" + out.name + "'");
    if constexpr (std::is_same_v<R, TemplateRef>) out.tpl = p;
    else if constexpr (std::is_same_v<R, ArmatureRef>) out.def = p;
    else out.info = p;
  }
  static Json write(const R& r) { return r.name.str(); }
  static void hash(const R& r, Hasher& h) { h.str(r.name.str()); }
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
    LoadContext::PathFixup& f = ctx.add_path_fixup();
    f.resolve = &resolve;
    f.dst = &out;
    f.from = ctx.base ? ctx.base : ctx.current;
    f.path.assign(j.get_ref<const std::string&>());
    f.key.assign(ctx.key());
    f.object.assign(ctx.object);
  }
  static void resolve(const LoadContext& c, const LoadContext::PathFixup& f) {
    Object* o = c.resolve_path(f.path, f.from);
    if (!o) throw ContentError(c.file, f.object, f.key, "no object at path '" + f.path + "'");
    auto* dst = static_cast<Ref<T>*>(f.dst);
    if constexpr (std::is_same_v<T, Object>) {
      *dst = o->ref();
    } else {
      T* comp = o->get<T>();
      if (!comp) throw ContentError(c.file, f.object, f.key, "the object at '" + f.path + "' has no " + T::static_type().name);
      *dst = Ref<T>(comp);
    }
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
