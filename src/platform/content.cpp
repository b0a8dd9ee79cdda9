#include "platform/content.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <utility>

#include "platform/armature.h"
#include "platform/armature_motion_content.h"
#include "platform/content_check.h"
#include "platform/picture_look_content.h"
#include "platform/world.h"

namespace lb {

namespace fs = std::filesystem;

// ---- layers ----

LayerTable::LayerTable() {
  names[0] = "Default";
  for (auto& c : collides) c = ~0u;
}

int LayerTable::find(const std::string& name) const {
  for (int i = 0; i < 32; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  if (!name.empty() && name.size() <= 2 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int n = std::atoi(name.c_str());
    if (n < 32) return n;
  }
  return -1;
}

// ---- load context ----

void content_fail(LoadContext& ctx, const std::string& what) { ctx.fail(what); }

Object* LoadContext::resolve_path(const std::string& path, Object* from) const {
  if (!path.empty() && path[0] == '/') {
    std::string rest = path.substr(1);
    size_t slash = rest.find('/');
    std::string first = rest.substr(0, slash);
    auto try_root = [&](Object* r) -> Object* {
      if (!r || r->name() != first) return nullptr;
      return slash == std::string::npos ? r : r->find_child(rest.substr(slash + 1));
    };
    for (auto* r : scene_roots)
      if (auto* o = try_root(r)) return o;
    if (from)
      for (auto* r : from->world().roots())
        if (auto* o = try_root(r)) return o;
    return nullptr;
  }
  Object* base = from ? from : root;
  if (!base) return nullptr;
  if (path.empty() || path == ".") return base;
  return base->find_child(path);
}

LoadContext::PathFixup& LoadContext::add_path_fixup() {
  if (path_fixups_used_ == path_fixups_.size()) path_fixups_.emplace_back();
  PathFixup& f = path_fixups_[path_fixups_used_++];
  f.functions_before = fixups.size();
  return f;
}

void LoadContext::reset(const Content* c, const std::string& file_name) {
  content = c;
  file.assign(file_name);
  object.clear();
  set_key("");
  root = nullptr;
  scene_roots.clear();
  fixups.clear();
  problems = nullptr;
  uses = nullptr;
  current = nullptr;
  base = nullptr;
  path_fixups_used_ = 0;
}

void LoadContext::run_fixups() {
  // The two lists run in the order their fixups were made (a binding's check after the
  // path it checks).
  std::vector<std::function<void()>> f;
  if (!fixups.empty()) f = std::move(fixups);
  fixups.clear();
  const size_t paths = path_fixups_used_;
  path_fixups_used_ = 0;
  size_t next_fn = 0;
  auto run_fn = [&](size_t upto) {
    for (; next_fn < upto && next_fn < f.size(); ++next_fn) {
      if (problems) problems->guard(f[next_fn]);
      else f[next_fn]();
    }
  };
  for (size_t i = 0; i < paths; ++i) {
    const PathFixup& p = path_fixups_[i];
    run_fn(p.functions_before);
    if (problems) problems->guard([&] { p.resolve(*this, p); });
    else p.resolve(*this, p);
  }
  run_fn(f.size());
}

namespace detail {
const Template* find_template(LoadContext& c, const std::string& n) { return c.content ? c.content->find_template(n) : nullptr; }
const PictureInfo* find_picture(LoadContext& c, const std::string& n) { return c.content ? c.content->find_picture(n) : nullptr; }
const ClipInfo* find_clip(LoadContext& c, const std::string& n) { return c.content ? c.content->find_clip(n) : nullptr; }
const ArmatureDef* find_armature(LoadContext& c, const std::string& n) { return c.content ? c.content->find_armature(n) : nullptr; }
}  // namespace detail

// ---- templates ----

namespace {

const std::set<std::string> kNodeKeys = {"name", "tag", "layer", "active", "persistent", "position", "rotation",
                                         "scale", "components", "children", "extends", "template", "repeat"};

// The name a node gives itself, when it gives a string one.
std::string name_of(const Json& j) {
  if (!j.is_object()) return "";
  auto it = j.find("name");
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

// How error messages name an entry of a list of nodes: its name, else the template it
// places, else its place in the list.
std::string label_of(const Json& j, const char* list, size_t i) {
  std::string name = name_of(j);
  if (!name.empty()) return name;
  if (j.is_object())
    if (auto t = j.find("template"); t != j.end() && t->is_string()) return t->get<std::string>();
  return std::string(list) + "[" + std::to_string(i) + "]";
}

Vec3 read_vec3(const Json& j, const std::string& file, const std::string& obj, const std::string& key) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw ContentError(file, obj, key, "expected [x, y] or [x, y, z]");
  float v[3] = {0, 0, 0};
  for (size_t i = 0; i < j.size(); ++i)
    if (const char* why = read_finite(j[i], v[i])) throw ContentError(file, obj, key + "[" + std::to_string(i) + "]", why);
  return {v[0], v[1], v[2]};
}

// Deep merge of an overriding node over a base node: components by type (fields
// override), children by name, everything else replaced.
Json merge_nodes(const Json& base, const Json& over) {
  Json out = base;
  out.erase("extends");
  out.erase("template");
  for (auto it = over.begin(); it != over.end(); ++it) {
    const std::string& k = it.key();
    if (k == "extends" || k == "template") continue;
    auto mine = out.find(k);  // the base's value of the key, looked up once
    if (k == "components" && it->is_object() && mine != out.end() && mine->is_object()) {
      Json& comps = *mine;
      for (auto c = it->begin(); c != it->end(); ++c) {
        auto bc = comps.find(c.key());
        if (bc != comps.end() && c->is_object() && bc->is_object()) {
          for (auto f = c->begin(); f != c->end(); ++f) (*bc)[f.key()] = *f;
        } else {
          comps[c.key()] = *c;
        }
      }
    } else if (k == "children" && it->is_array() && mine != out.end() && mine->is_array()) {
      Json& kids = *mine;
      for (auto& child : *it) {
        bool merged = false;
        std::string name = name_of(child);
        if (!name.empty())
          for (auto& bc : kids)
            if (name_of(bc) == name) {
              bc = merge_nodes(bc, child);
              merged = true;
              break;
            }
        if (!merged) kids.push_back(child);
      }
    } else {
      out[k] = *it;
    }
  }
  return out;
}

// The repeat construct: "{x}" and "{y}" (1-based) and "{x0}", "{y0}" (0-based) in strings;
// a string that is exactly one of them becomes a number.
void substitute(Json& j, int x, int y) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    const std::pair<const char*, int> vars[] = {{"{x}", x + 1}, {"{y}", y + 1}, {"{x0}", x}, {"{y0}", y}};
    for (auto& [name, v] : vars)
      if (s == name) { j = v; return; }
    for (auto& [name, v] : vars) {
      size_t p;
      while ((p = s.find(name)) != std::string::npos) s.replace(p, std::strlen(name), std::to_string(v));
    }
    j = s;
  } else if (j.is_array() || j.is_object()) {
    for (auto& e : j) substitute(e, x, y);
  }
}

}  // namespace

std::vector<Json> Content::expand_repeat(const Json& node, const std::string& file, const std::string& path) const {
  if (!node.is_object() || !node.contains("repeat")) return {node};
  const Json& r = node["repeat"];
  const char* form = "expected {\"count\": [columns, rows], \"step\": [dx, dy]}";
  if (!r.is_object() || !r.contains("count")) throw ContentError(file, path, "repeat", form);
  for (auto it = r.begin(); it != r.end(); ++it)
    if (it.key() != "count" && it.key() != "step") throw ContentError(file, path, "repeat." + it.key(), "unknown key");
  const Json& count = r["count"];
  int n[2] = {0, 0};
  if (!count.is_array() || count.size() != 2) throw ContentError(file, path, "repeat.count", "expected [columns, rows]");
  for (int i = 0; i < 2; ++i) {
    std::string why = check_integer(count[i], n[i], 0, content_limits::kRepeatCopies);
    if (!why.empty()) throw ContentError(file, path, "repeat.count[" + std::to_string(i) + "]", why);
  }
  const int cols = n[0], rows = n[1];
  if (cols * rows > content_limits::kRepeatCopies)
    throw ContentError(file, path, "repeat.count",
                       std::to_string(cols) + " x " + std::to_string(rows) + " copies; one repeat makes at most " +
                           std::to_string(content_limits::kRepeatCopies));
  Vec3 step = r.contains("step") ? read_vec3(r["step"], file, path, "repeat.step") : Vec3{};
  Vec3 start = node.contains("position") ? read_vec3(node["position"], file, path, "position") : Vec3{};
  std::vector<Json> out;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      Json n = node;
      n.erase("repeat");
      substitute(n, x, y);
      n["position"] = {start.x + step.x * x, start.y + step.y * y, start.z};
      out.push_back(std::move(n));
    }
  return out;
}

const Component* Template::prototype_of(const TypeInfo& type) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = prototypes_.find(&type);
  if (it != prototypes_.end()) return it->second.get();
  std::unique_ptr<Component> made;
  // The first object of the tree (root first) that carries the type.
  std::vector<const TemplateNode*> stack{&root};
  while (!stack.empty() && !made) {
    const TemplateNode* n = stack.front();
    stack.erase(stack.begin());
    for (auto& spec : n->components)
      if (spec.type == &type) {
        made = type.create();
        LoadContext ctx;
        ctx.file = file;
        ctx.object = n->name;
        try {
          ContentBuilder::apply_fields(*made, spec, ctx);
        } catch (const ContentError&) {
        }
        break;
      }
    for (auto& c : n->children) stack.push_back(&c);
  }
  const Component* raw = made.get();
  prototypes_[&type] = std::move(made);
  return raw;
}

namespace {
// Asked while units are made (a shot's or a copy's kind): walks the tree without a list.
bool node_has_component(const TemplateNode& n, const TypeInfo& type) {
  for (auto& spec : n.components)
    if (spec.type == &type) return true;
  for (auto& c : n.children)
    if (node_has_component(c, type)) return true;
  return false;
}
}  // namespace

bool Template::has_component(const TypeInfo& type) const { return node_has_component(root, type); }

// ---- builder ----

void ContentBuilder::apply_fields(Component& c, const ComponentSpec& spec, LoadContext& ctx) {
  const bool resolved = spec.resolved.size() == spec.fields.size();
  size_t i = 0;
  for (auto it = spec.fields.begin(); it != spec.fields.end(); ++it, ++i) {
    const FieldInfo* f = resolved ? spec.resolved[i] : spec.type->field(it.key());
    ctx.set_field_key(spec.type->name, it.key());
    if (!f) ctx.fail("unknown field");
    // While checking, one bad field doesn't hide the next.
    if (ctx.problems) ctx.problems->guard([&] { f->read(c, *it, ctx); });
    else f->read(c, *it, ctx);
  }
  ctx.set_key("");
}

Object* ContentBuilder::build(World& w, const TemplateNode& node, Object* parent, LoadContext& ctx,
                              const std::string& path) {
  // The children's paths are written into one kept buffer as the build goes down.
  ctx.build_path.assign(path);
  return build_under(w, node, parent, ctx, ctx.build_path, nullptr);
}

Object* ContentBuilder::build_under(World& w, const TemplateNode& node, Object* parent, LoadContext& ctx,
                                    const std::string& path, Object* base) {
  Object* o = w.create(node.name, parent);
  // Relative paths start at the tree's top, or at the template a scene node places.
  if (!base || node.instance_of) base = o;
  o->building_ = true;
  o->set_tag(node.tag);
  if (!node.layer.empty()) {
    int l = ctx.content ? ctx.content->layers().find(node.layer) : -1;
    if (l < 0) {
      ctx.object = path;
      ctx.set_key("layer");
      ctx.fail("no layer named '" + node.layer + "'");
    }
    o->set_layer(l);
  }
  o->active_ = node.active;
  o->update_activity(o->parent_ ? o->parent_->active_in_hierarchy_ : true);
  o->ui_changed();
  o->set_persistent(node.persistent);
  o->transform().set_local_position(node.position);
  o->transform().set_local_scale(node.scale);
  o->transform().set_local_rotation(node.rotation);
  o->components_.reserve(node.components.size());
  for (auto& spec : node.components) {
    Component* c = o->add_component(*spec.type);
    ctx.object = path;
    ctx.current = o;
    ctx.base = base;
    apply_fields(*c, spec, ctx);
  }
  const size_t mark = ctx.build_path.size();
  for (auto& child : node.children) {
    ctx.build_path.append("/").append(child.name);
    build_under(w, child, o, ctx, ctx.build_path, base);
    ctx.build_path.resize(mark);
  }
  return o;
}

void ContentBuilder::finish_building(Object* o) {
  o->building_ = false;
  for (auto* c : o->children()) finish_building(c);
}

// ---- content ----

namespace {
std::map<std::string, LevelValidator>& level_validators() {
  static std::map<std::string, LevelValidator> v;
  return v;
}
std::map<std::string, TemplateValidator>& template_validators() {
  static std::map<std::string, TemplateValidator> v;
  return v;
}
struct WholeCheck {
  ContentCheck check;
  bool every_load;
  bool reads_scenes;
};
std::vector<WholeCheck>& whole_checks() {
  static std::vector<WholeCheck> v;
  return v;
}
}  // namespace

void Content::register_level_validator(const std::string& prefix, LevelValidator v) {
  level_validators()[prefix] = std::move(v);
}

void Content::register_template_validator(const std::string& name, TemplateValidator v) {
  template_validators()[name] = std::move(v);
}

void Content::register_check(ContentCheck check, bool on_every_load) {
  whole_checks().push_back({std::move(check), on_every_load, true});
}

void Content::register_sceneless_check(ContentCheck check, bool on_every_load) {
  whole_checks().push_back({std::move(check), on_every_load, false});
}

std::shared_ptr<Content> Content::empty() { return std::make_shared<Content>(); }

fs::path Content::default_dir() {
  if (const char* e = std::getenv("LB_CONTENT_DIR")) return e;
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    fs::path exe(buf);
    for (fs::path d = exe.parent_path(); !d.empty() && d != d.root_path(); d = d.parent_path())
      if (fs::exists(d / "content" / "scenes" / "index.json")) return d / "content";
  }
#ifdef LB_SOURCE_DIR
  return fs::path(LB_SOURCE_DIR) / "content";
#else
  return "content";
#endif
}

const Template* Content::find_template(const std::string& n) const {
  auto it = templates_.find(n);
  return it == templates_.end() ? nullptr : it->second.get();
}
const SceneDef* Content::find_scene(const std::string& n) const {
  auto it = scenes_.find(n);
  return it == scenes_.end() ? nullptr : it->second.get();
}
const Json* Content::find_level(const std::string& n) const {
  auto it = levels_.find(n);
  return it == levels_.end() ? nullptr : &it->second;
}
const PictureInfo* Content::find_picture(const std::string& n) const {
  auto it = pictures_.find(n);
  return it == pictures_.end() ? nullptr : &it->second;
}
const ClipInfo* Content::find_clip(const std::string& n) const {
  auto it = clips_.find(n);
  return it == clips_.end() ? nullptr : &it->second;
}
bool Content::has_scene(const std::string& n) const { return raw_scenes_.count(n) || scenes_.count(n); }
std::vector<std::string> Content::level_names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : levels_) out.push_back(k);
  return out;
}
const std::string& Content::level_file(const std::string& n) const {
  static const std::string none;
  auto it = level_files_.find(n);
  return it == level_files_.end() ? none : it->second;
}
std::vector<std::string> Content::scene_names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : raw_scenes_) out.push_back(k);
  return out;
}
const ArmatureDef* Content::find_armature(const std::string& n) const {
  auto it = armatures_.find(n);
  return it == armatures_.end() ? nullptr : it->second.get();
}
std::vector<std::string> Content::template_names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : templates_) out.push_back(k);
  return out;
}

void Content::add_templates_json(const std::string& file, const Json& j) { add_templates_json(file, Json(j)); }

void Content::add_templates_json(const std::string& file, Json&& j) {
  if (!j.is_object()) throw ContentError(file, "", "", "expected an object of templates by name");
  Problems p = problems();
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (raw_templates_.count(it.key())) {
      p.add(ContentError(file, it.key(), "", "template defined twice (also in " + raw_templates_[it.key()].file + ")"));
      continue;
    }
    if (!it->is_object()) {
      p.add(ContentError(file, it.key(), "", "expected an object"));
      continue;
    }
    raw_templates_[it.key()] = {file, std::move(*it)};
  }
}

void Content::add_scene_json(const std::string& file, const Json& j) { add_scene_json(file, Json(j)); }

void Content::add_scene_json(const std::string& file, Json&& j) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get_ref<const std::string&>().empty())
    throw ContentError(file, "", "name", "a scene needs a name");
  Problems p = problems();
  std::string name = j["name"].get<std::string>();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "objects") p.add(ContentError(file, "", it.key(), "unknown key"));
  if (raw_scenes_.count(name))
    throw ContentError(file, "", "name", "scene '" + name + "' defined twice (also in " + raw_scenes_[name].first + ")");
  raw_scenes_[name] = {file, std::move(j)};
}

namespace {
ContentError armature_twice(const std::string& file, const std::string& name, const std::string& other) {
  return ContentError(file, name, "name", "armature defined twice (also in " + other + ")");
}

// One armature file's definition, null when it has no name to keep it by. Nothing but the
// faults is shared, so a folder's files are read on more than one thread. A file that names an
// armature defined already has no other fault: the name is its first key checked after it.
std::unique_ptr<ArmatureDef> read_armature(const std::string& file, const Json& j, const Problems& p) {
  const std::string name = name_of(j);
  ObjectReader r(j, file, name, p, "expected an armature {\"name\", \"slots\", \"clips\"}");
  if (!r.ok()) return nullptr;
  auto def = std::make_unique<ArmatureDef>();
  if (!r.text("name", def->name, Need::required, true)) return nullptr;
  r.list("slots", [&](size_t i, const Json& s) {
    std::string sname = name_of(s);
    ObjectReader sr(s, file, name + "/" + (sname.empty() ? "slots[" + std::to_string(i) + "]" : sname), p,
                    "expected a slot {\"name\", \"displays\", ...}");
    if (!sr.ok()) return;
    SlotDef sd;
    sd.order = static_cast<int>(def->slots.size());
    sr.text("name", sd.name, Need::required, true);
    if (!sd.name.empty() &&
        std::any_of(def->slots.begin(), def->slots.end(), [&](const SlotDef& o) { return o.name == sd.name; }))
      sr.fail("name", "slot defined twice");
    sr.list("displays", [&](size_t k, const Json& d) {
      if (!d.is_string() || d.get_ref<const std::string&>().empty())
        sr.fail("displays[" + std::to_string(k) + "]", "expected a picture name");
      else
        sd.displays.push_back(d.get<std::string>());
    });
    if (sr.integer("default", sd.default_display, Need::optional, -1) && sd.default_display >= 0 &&
        sd.default_display >= static_cast<int>(sd.displays.size()) && !sd.displays.empty())
      sr.fail("default", "expected -1 (hidden) or a display index from 0 to " + std::to_string(sd.displays.size() - 1));
    float pos[3] = {0, 0, 0};
    if (sr.floats("position", pos, 2, 3)) sd.x = pos[0], sd.y = pos[1];
    sr.number("scale", sd.scale);
    sr.integer("order", sd.order);
    sr.get("parent");
    sr.get("rotation");
    p.guard([&] { read_slot_motion(file, sr.object(), s, def->slots, sd); });
    sr.finish();
    def->slots.push_back(std::move(sd));
  });
  r.list(
      "clips",
      [&](size_t i, const Json& c) {
        std::string cname = name_of(c);
        std::string obj = name + "/" + (cname.empty() ? "clips[" + std::to_string(i) + "]" : cname);
        ObjectReader cr(c, file, obj, p, "expected a clip {\"name\", \"duration\", ...}");
        if (!cr.ok()) return;
        ClipDef cd;
        cr.text("name", cd.name, Need::required, true);
        if (!cd.name.empty() &&
            std::any_of(def->clips.begin(), def->clips.end(), [&](const ClipDef& o) { return o.name == cd.name; }))
          cr.fail("name", "clip defined twice");
        // A clip this short would make its player loop thousands of times in one frame.
        if (cr.number("duration", cd.duration, Need::required, 0) && cd.duration > 0 && cd.duration < 0.001f)
          cr.fail("duration", "expected 0 or at least 0.001 seconds");
        cr.integer("play_count", cd.play_count, Need::optional, 0);
        cr.number("fade_in", cd.fade_in, Need::optional, 0);
        cr.list("events", [&](size_t k, const Json& e) {
          ObjectReader er(e, file, obj + "/events[" + std::to_string(k) + "]", p, "expected an event {\"name\", \"time\"}");
          ClipEvent ev;
          bool ok = er.text("name", ev.name, Need::required, true);
          ok = er.number("time", ev.time, Need::required, 0) && ok;
          er.finish();
          if (ok) cd.events.push_back(std::move(ev));
        });
        if (const Json* slots = cr.get("slots")) {
          if (!slots->is_object()) cr.fail("slots", "expected an object of slot names to display indices");
          else
            for (auto it = slots->begin(); it != slots->end(); ++it) {
              auto s = std::find_if(def->slots.begin(), def->slots.end(), [&](const SlotDef& d) { return d.name == it.key(); });
              if (s == def->slots.end()) {
                cr.fail("slots." + it.key(), "no such slot");
                continue;
              }
              int idx = -1;
              std::string why = check_integer(*it, idx, -1, std::max<int>(0, static_cast<int>(s->displays.size()) - 1));
              if (!why.empty()) cr.fail("slots." + it.key(), why + " (-1 hides)");
              else cd.slot_displays.push_back({it.key(), idx});
            }
        }
        cr.get("tracks");
        p.guard([&] { read_clip_tracks(file, obj, c, def->slots, cd); });
        cr.finish();
        def->clips.push_back(std::move(cd));
      },
      Need::required);
  r.finish();
  def->finalize();
  return def;
}
}  // namespace

void Content::add_armature_json(const std::string& file, const Json& j) {
  Problems p = problems();
  const std::string name = name_of(j);
  // A name taken already: only that is said (as a read of the file would stop there).
  if (j.is_object() && !name.empty())
    if (auto other = armature_files_.find(name); other != armature_files_.end()) {
      p.add(armature_twice(file, name, other->second));
      return;
    }
  if (auto def = read_armature(file, j, p)) {
    armature_files_[name] = file;
    armatures_[name] = std::move(def);
  }
}

void Content::add_pictures_json(const std::string& file, const Json& j) {
  if (!j.is_object()) throw ContentError(file, "", "", "expected an object of pictures by name");
  Problems pr = problems();
  const fs::path under = dir_.empty() ? fs::path() : dir_ / "pictures";
  for (auto it = j.begin(); it != j.end(); ++it) {
    PictureInfo p;
    p.name = it.key();
    ObjectReader r(*it, file, p.name, pr, "expected a picture {\"shape\", \"color\", \"size\", ...}");
    if (!r.ok()) continue;
    if (pictures_.count(p.name)) {
      r.fail("", "picture defined twice");
      continue;
    }
    if (r.text("shape", p.shape) && p.shape != "rect" && p.shape != "ellipse" && p.shape != "triangle" &&
        p.shape != "diamond")
      r.fail("shape", "expected rect, ellipse, triangle or diamond");
    r.floats("color", &p.color.r, 3, 4);
    float v[3];
    if (r.floats("size", v, 2, 3)) p.size = {v[0], v[1]};
    if (r.floats("pivot", v, 2, 3)) p.pivot = {v[0], v[1]};
    r.text("label", p.label);
    // Only whether the file is there: reading and drawing it is the front end's.
    std::error_code ec;
    if (r.text("file", p.file) && !p.file.empty() && !dir_.empty() && !fs::is_regular_file(under / p.file, ec))
      r.fail("file", "no file '" + p.file + "' under pictures/");
    // The keys of its look (its own words, how far it reaches) are read apart; one that
    // is there but wrong has been reported by the time it counts as known.
    for (auto f = it->begin(); f != it->end(); ++f) {
      bool look = true;
      pr.guard([&] { look = read_picture_look_key(file, p, f.key(), *f); });
      if (look) r.get(f.key().c_str());
    }
    r.finish();
    std::string name = p.name;
    pictures_.emplace(std::move(name), std::move(p));
  }
}

void Content::add_layers_json(const std::string& file, const Json& j) {
  Problems p = problems();
  ObjectReader r(j, file, "", p, "expected {\"layers\": {number: name}, \"ignore\": [[name, name]]}");
  if (!r.ok()) return;
  if (const Json* layers = r.get("layers")) {
    if (!layers->is_object()) r.fail("layers", "expected an object of layer names by number");
    else
      for (auto it = layers->begin(); it != layers->end(); ++it) {
        const std::string& num = it.key();
        int n = num.size() <= 2 && !num.empty() && std::all_of(num.begin(), num.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) ? std::atoi(num.c_str()) : -1;
        if (n < 0 || n >= 32 || std::to_string(n) != num) {
          p.add(ContentError(file, "layers", num, "expected a layer number 0 to 31"));
          continue;
        }
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
          p.add(ContentError(file, "layers", num, "expected a layer name"));
          continue;
        }
        std::string name = it->get<std::string>();
        int other = layers_.find(name);
        if (other >= 0 && other != n) {
          p.add(ContentError(file, "layers", num, "layer name '" + name + "' is also layer " + std::to_string(other)));
          continue;
        }
        layers_.names[n] = name;
      }
  }
  r.list("ignore", [&](size_t i, const Json& pair) {
    std::string at = "ignore[" + std::to_string(i) + "]";
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      p.add(ContentError(file, "", at, "expected a pair of layer names"));
      return;
    }
    int a = layers_.find(pair[0].get<std::string>()), b = layers_.find(pair[1].get<std::string>());
    if (a < 0 || b < 0) {
      p.add(ContentError(file, "", at, "no layer named '" + pair[a < 0 ? 0 : 1].get<std::string>() + "'"));
      return;
    }
    layers_.collides[a] &= ~(1u << b);
    layers_.collides[b] &= ~(1u << a);
  });
  r.finish();
}

void Content::add_level_json(const std::string& file, const std::string& name, const Json& j) {
  add_level_json(file, name, Json(j));
}

void Content::add_level_json(const std::string& file, const std::string& name, Json&& j) {
  for (auto& [prefix, check] : level_validators())
    if (name.rfind(prefix, 0) == 0) check(name, j, file);
  levels_[name] = std::move(j);
  level_files_[name] = file;
}

const Json* Content::merged_template_json(const std::string& name, std::vector<std::string>& chain,
                                          Merges& merges) const {
  auto it = raw_templates_.find(name);
  if (it == raw_templates_.end()) return nullptr;
  const auto too_long = [&](const std::string& at) {
    return ContentError(raw_templates_.at(at).file, chain.empty() ? name : chain.front(), "extends",
                        "more than " + std::to_string(content_limits::kExtendsChain) + " templates in one extends chain");
  };
  // Merged already: a kept chain has no circle, so only its length under this one counts.
  if (auto m = merges.find(name); m != merges.end()) {
    const size_t before = chain.size();
    const std::vector<std::string>& rest = m->second.chain;
    if (before + rest.size() > static_cast<size_t>(content_limits::kExtendsChain))
      throw too_long(rest[content_limits::kExtendsChain - before]);
    chain.insert(chain.end(), rest.begin(), rest.end());
    return &m->second.json;
  }
  if (std::find(chain.begin(), chain.end(), name) != chain.end())
    throw ContentError(it->second.file, name, "extends", "templates extend each other in a circle");
  if (static_cast<int>(chain.size()) + 1 > content_limits::kExtendsChain) throw too_long(name);
  chain.push_back(name);
  const Json& j = it->second.json;
  auto ext = j.find("extends");
  if (ext == j.end()) return &j;
  if (!ext->is_string()) throw ContentError(it->second.file, name, "extends", "expected a template name");
  std::string base = ext->get<std::string>();
  if (base.empty()) return &j;
  if (!raw_templates_.count(base)) throw ContentError(it->second.file, name, "extends", "no template named '" + base + "'");
  const size_t from = chain.size() - 1;
  const Json* merged_base = merged_template_json(base, chain, merges);
  Merged made;
  made.json = merge_nodes(*merged_base, j);
  made.chain.assign(chain.begin() + static_cast<long>(from), chain.end());
  return &merges.emplace(name, std::move(made)).first->second.json;
}

void Content::compile_entry(const Json& entry, const std::string& file, const std::string& parent_path,
                            const std::string& path, int depth, Growth& growth, std::vector<TemplateNode>& out) const {
  const auto place = [&](const Json& e) {
    std::string ename = name_of(e);
    out.push_back(compile_node(e, file, ename.empty() ? path : parent_path + ename, depth, growth));
  };
  // An entry that repeats nothing is compiled where it stands, not copied.
  if (entry.is_object() && entry.contains("repeat")) {
    for (auto& e : expand_repeat(entry, file, path)) place(e);
  } else {
    place(entry);
  }
}

TemplateNode Content::compile_node(const Json& j, const std::string& file, const std::string& path, int depth,
                                   Growth& growth) const {
  if (!j.is_object()) throw ContentError(file, path, "", "expected an object");
  if (depth > content_limits::kTreeDepth)
    throw ContentError(file, path, "children",
                       "objects nest deeper than " + std::to_string(content_limits::kTreeDepth) + " levels");
  if (++growth.objects > content_limits::kTreeObjects)
    throw ContentError(file, path, "", "more than " + std::to_string(content_limits::kTreeObjects) + " objects in one tree");
  Problems p = problems();
  Json merged;  // only a placed template needs a copy: its tree under this node's values
  bool placed = false;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) throw ContentError(file, path, "template", "expected a template name");
    std::string name = t->get<std::string>();
    if (std::find(growth.placing.begin(), growth.placing.end(), name) != growth.placing.end())
      throw ContentError(file, path, "template", "template '" + name + "' places itself inside its own tree");
    std::vector<std::string> chain;
    const Json* base = merged_template_json(name, chain, *growth.merges);
    if (!base) throw ContentError(file, path, "template", "no template named '" + name + "'");
    merged = merge_nodes(*base, j);
    growth.placing.push_back(name);
    placed = true;
  }
  const Json& node = placed ? merged : j;
  // Leaves the placing list as it was however this node's compile ends.
  struct Unplace {
    Growth& g;
    bool on;
    ~Unplace() {
      if (on) g.placing.pop_back();
    }
  } unplace{growth, placed};
  TemplateNode n;
  n.instance_of = placed;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& k = it.key();
    if (!kNodeKeys.count(k)) {
      p.add(ContentError(file, path, k, "unknown key"));
      continue;
    }
    p.guard([&] {
      auto wrong = [&](const char* what) { throw ContentError(file, path, k, what); };
      if (k == "name") {
        if (!it->is_string()) wrong("expected a string");
        n.name = it->get<std::string>();
      } else if (k == "tag") {
        if (!it->is_string()) wrong("expected a string");
        n.tag = it->get<std::string>();
      } else if (k == "layer") {
        int num = 0;
        if (it->is_number_integer()) {
          if (read_integer(*it, num)) wrong("expected a layer name or a number from 0 to 31");
          n.layer = std::to_string(num);
        } else if (it->is_string()) {
          n.layer = it->get<std::string>();
        } else {
          wrong("expected a layer name or number");
        }
        if (layers_.find(n.layer) < 0) throw ContentError(file, path, k, "no layer named '" + n.layer + "'");
      } else if (k == "active" || k == "persistent") {
        if (!it->is_boolean()) wrong("expected true or false");
        (k == "active" ? n.active : n.persistent) = it->get<bool>();
      } else if (k == "position") {
        n.position = read_vec3(*it, file, path, k);
      } else if (k == "scale") {
        n.scale = read_vec3(*it, file, path, k);
        if (it->size() < 3) n.scale.z = 1;
      } else if (k == "rotation") {
        if (const char* why = read_finite(*it, n.rotation)) wrong(why);
      } else if (k == "extends" && !it->is_string()) {
        wrong("expected a template name");
      } else if (k == "repeat") {
        wrong("only children and scene objects repeat");
      }
    });
  }
  if (auto comps = node.find("components"); comps != node.end()) {
    if (!comps->is_object()) {
      p.add(ContentError(file, path, "components", "expected an object of components by type"));
    } else {
      for (auto it = comps->begin(); it != comps->end(); ++it) {
        const TypeInfo* t = TypeRegistry::find(it.key());
        if (!t) {
          p.add(ContentError(file, path, it.key(), "no component type named '" + it.key() + "'"));
          continue;
        }
        if (!it->is_object()) {
          p.add(ContentError(file, path, it.key(), "expected an object of field values"));
          continue;
        }
        std::vector<const FieldInfo*> resolved;
        resolved.reserve(it->size());
        bool all_known = true;
        for (auto f = it->begin(); f != it->end(); ++f) {
          const FieldInfo* fi = t->field(f.key());
          if (!fi) {
            p.add(ContentError(file, path, it.key() + "." + f.key(), "unknown field"));
            all_known = false;
          } else {
            resolved.push_back(fi);
          }
        }
        // Copied whole when every field is known (one copy, no key searched again).
        Json fields = all_known ? *it : Json::object();
        if (!all_known)
          for (auto f = it->begin(); f != it->end(); ++f)
            if (t->field(f.key())) fields[f.key()] = *f;
        n.components.push_back({t, std::move(fields), std::move(resolved)});
      }
    }
  }
  if (auto kids = node.find("children"); kids != node.end()) {
    if (!kids->is_array()) {
      p.add(ContentError(file, path, "children", "expected a list"));
    } else {
      for (size_t i = 0; i < kids->size(); ++i) {
        const Json& c = (*kids)[i];
        std::string cpath = path + "/" + label_of(c, "children", i);
        p.guard([&] { compile_entry(c, file, path + "/", cpath, depth + 1, growth, n.children); });
      }
    }
  }
  return n;
}

World& Content::scratch_world() const {
  if (!scratch_) {
    std::shared_ptr<const Content> self(this, [](const Content*) {});
    WorldOptions o;
    o.content = self;
    scratch_ = std::make_unique<World>(o);
  }
  return *scratch_;
}

void Content::validate_tree(const std::string& file, const TemplateNode& root, const Template* t) const {
  // Build the tree in the scratch world without waking it: every value is read and
  // every path resolved exactly as instantiating would, and nothing runs.
  World& scratch = scratch_world();
  Problems p = problems();
  LoadContext ctx;
  ctx.content = this;
  ctx.file = file;
  ctx.problems = &p;
  ctx.uses = &uses_;
  Object* obj = nullptr;
  struct Discard {
    World& w;
    Object*& o;
    ~Discard() { w.discard(o); }
  } discard{scratch, obj};
  obj = ContentBuilder::build(scratch, root, nullptr, ctx, root.name);
  ctx.root = obj;
  ctx.run_fixups();
  if (t && obj)
    for (auto& [name, check] : template_validators()) p.guard([&] { check(*t, *obj); });
}

namespace {
// The faults of a part of a load running on a thread of its own go to that part's list, so
// they can be put back in the order one thread would have found them.
thread_local std::vector<ContentError>* t_collect = nullptr;

struct CollectInto {
  std::vector<ContentError>* was;
  explicit CollectInto(std::vector<ContentError>& into) : was(std::exchange(t_collect, &into)) {}
  ~CollectInto() { t_collect = was; }
  CollectInto(const CollectInto&) = delete;
  CollectInto& operator=(const CollectInto&) = delete;
};
}  // namespace

std::vector<ContentError>* Content::collector() const { return t_collect ? t_collect : collect_; }

void Content::finish() {
  std::vector<ContentError> template_faults;
  std::vector<CompiledScene> scenes;
  compile_trees(template_faults, scenes);
  check_trees(template_faults, scenes);
}

std::unique_ptr<Template> Content::compile_template(const std::string& name, const RawTemplate& raw,
                                                    Merges& merges) const {
  std::vector<std::string> chain;
  const Json& merged = *merged_template_json(name, chain, merges);
  auto t = std::make_unique<Template>();
  t->name = name;
  t->file = raw.file;
  Growth growth;
  growth.placing.push_back(name);
  growth.merges = &merges;
  t->root = compile_node(merged, raw.file, name, 0, growth);
  if (!merged.contains("name")) t->root.name = name;  // a template's root is named after it
  return t;
}

void Content::compile_scene(CompiledScene& cs, const std::pair<std::string, Json>& raw, Merges& merges) const {
  CollectInto into(cs.faults);
  Problems p(&cs.faults);
  p.guard([&] {
    auto s = std::make_unique<SceneDef>();
    s->name = cs.name;
    s->file = raw.first;
    static const Json kNoObjects = Json::array();
    auto found = raw.second.find("objects");
    const Json& objs = found != raw.second.end() ? *found : kNoObjects;  // no copy of the list
    if (!objs.is_array()) throw ContentError(raw.first, "", "objects", "expected a list");
    Growth growth;
    growth.merges = &merges;
    for (size_t i = 0; i < objs.size(); ++i) {
      const Json& o = objs[i];
      std::string path = label_of(o, "objects", i);
      p.guard([&] { compile_entry(o, raw.first, "", path, 0, growth, s->objects); });
    }
    cs.def = std::move(s);
  });
}

void Content::compile_trees(std::vector<ContentError>& template_faults, std::vector<CompiledScene>& scenes,
                            const std::function<void()>& templates_in) {
  struct TemplateWork {
    const std::string* name;
    const RawTemplate* raw;
    std::unique_ptr<Template> made;
    std::vector<ContentError> faults;
  };
  std::vector<TemplateWork> todo;
  for (auto& [name, raw] : raw_templates_)
    if (!templates_.count(name)) todo.push_back({&name, &raw, nullptr, {}});
  const size_t first_scene = scenes.size();
  std::vector<const std::pair<std::string, Json>*> scene_files;
  for (auto& [name, raw] : raw_scenes_) {
    if (scenes_.count(name)) continue;
    scenes.emplace_back().name = name;
    scene_files.push_back(&raw);
  }
  if (!collector()) {
    // Content built in code throws its first fault as it is found, in one pass.
    Merges merges;
    for (auto& t : todo) templates_[*t.name] = compile_template(*t.name, *t.raw, merges);
    if (templates_in) templates_in();
    for (size_t i = 0; i < scene_files.size(); ++i) compile_scene(scenes[first_scene + i], *scene_files[i], merges);
    return;
  }
  // A folder's load compiles on a few threads: no tree's compile changes another's, and each
  // keeps its faults in its own list, put back below in the order of one pass (every template
  // by name, then every scene), so every load lists the same. The templates go first: once they
  // are all in, this thread leaves the scenes to the others and checks the templates.
  const size_t jobs = todo.size() + scene_files.size();
  std::vector<std::exception_ptr> broke(jobs);  // anything but a content fault, thrown after the join
  std::atomic<size_t> next{0}, templates_left{todo.size()};
  const auto work = [&](bool templates_only) {
    Merges merges;  // each thread its own: a tree comes out the same whatever was merged before
    for (size_t i; (templates_only ? next.load() < todo.size() : true) && (i = next++) < jobs;) {
      try {
        if (i < todo.size()) {
          TemplateWork& t = todo[i];
          CollectInto into(t.faults);
          Problems(&t.faults).guard([&] { t.made = compile_template(*t.name, *t.raw, merges); });
        } else {
          compile_scene(scenes[first_scene + i - todo.size()], *scene_files[i - todo.size()], merges);
        }
      } catch (...) {
        broke[i] = std::current_exception();
      }
      if (i < todo.size() && templates_left.fetch_sub(1) == 1) templates_left.notify_all();
    }
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::min<size_t>({cores > 1 ? cores - 1 : 1, 4, std::max<size_t>(jobs, 1)});
  std::vector<std::thread> helpers;
  for (size_t h = 1; h < threads; ++h) helpers.emplace_back(work, false);
  struct Join {
    std::vector<std::thread>& helpers;
    ~Join() {
      for (auto& h : helpers)
        if (h.joinable()) h.join();
    }
  } join{helpers};
  work(true);
  for (size_t left; (left = templates_left.load()) != 0;) templates_left.wait(left);
  const bool templates_broke = std::any_of(broke.begin(), broke.begin() + static_cast<long>(todo.size()),
                                           [](const std::exception_ptr& e) { return bool(e); });
  if (!templates_broke) {
    for (auto& t : todo) {
      template_faults.insert(template_faults.end(), t.faults.begin(), t.faults.end());
      if (t.made) templates_[*t.name] = std::move(t.made);
    }
    if (templates_in) templates_in();
  }
  work(false);
  for (auto& h : helpers) h.join();
  for (auto& e : broke)
    if (e) std::rethrow_exception(e);
}

void Content::check_trees(const std::vector<ContentError>& template_faults, std::vector<CompiledScene>& scenes) {
  check_templates(template_faults);
  check_scenes(scenes);
}

void Content::check_templates(const std::vector<ContentError>& template_faults) const {
  Problems p = problems();
  for (auto& e : template_faults) p.add(e);
  // Values are checked once every template exists, since fields name other templates.
  for (auto& [name, t] : templates_) p.guard([&] { validate_tree(t->file, t->root, t.get()); });
}

void Content::check_scenes(std::vector<CompiledScene>& scenes) {
  Problems p = problems();
  for (auto& cs : scenes) {
    p.guard([&] {
      std::vector<ContentError>* listed = collector();
      const size_t before = listed ? listed->size() : 0;
      for (auto& e : cs.faults) p.add(e);
      if (!cs.def) return;
      SceneDef& s = *cs.def;
      // Check the scene's values and paths in the scratch world.
      World& scratch = scratch_world();
      struct Discard {
        World& w;
        std::vector<Object*> roots;
        ~Discard() { w.discard(roots); }
      } discard{scratch, {}};
      LoadContext ctx;
      ctx.content = this;
      ctx.file = s.file;
      ctx.problems = &p;
      ctx.uses = &uses_;
      for (auto& node : s.objects) {
        ctx.scene_roots.push_back(ContentBuilder::build(scratch, node, nullptr, ctx, node.name));
        discard.roots.push_back(ctx.scene_roots.back());
      }
      ctx.run_fixups();
      if (listed && listed->size() != before) return;  // listed; the scene stays out
      scenes_[cs.name] = std::move(cs.def);
    });
  }
  for (auto& n : scene_list_)
    if (!raw_scenes_.count(n)) p.add(ContentError((dir_ / "scenes" / "index.json").string(), "", n, "no scene named '" + n + "'"));
  scratch_.reset();
}

namespace {
// Each node met, with the place of its parent in the list: a node's path is spelt out only
// for a fault. Kept across the trees one check walks.
struct ClipWalk {
  std::vector<std::pair<const TemplateNode*, size_t>> met;
  std::vector<size_t> todo;
  std::vector<const TemplateNode*> up;
};

// An armature told to play a clip when it wakes must have the clip. Templates are walked
// whole; scenes only outside the templates they place (those were walked already).
void check_clips_named(const Content& content, const std::string& file, const TemplateNode& top, bool skip_placed,
                       const Problems& p, ClipWalk& w) {
  const TypeInfo& armature = Armature::static_type();
  auto& [met, todo, up] = w;
  const auto path_of = [&](size_t i) {
    up.clear();
    for (; i != SIZE_MAX; i = met[i].second) up.push_back(met[i].first);
    std::string path = up.back()->name;
    for (size_t k = up.size() - 1; k-- > 0;) path.append("/").append(up[k]->name);
    return path;
  };
  met.assign(1, {&top, SIZE_MAX});
  todo.assign(1, 0);
  while (!todo.empty()) {
    const size_t at = todo.back();
    const TemplateNode* n = met[at].first;
    todo.pop_back();
    if (skip_placed && n->instance_of) continue;
    for (auto& spec : n->components) {
      if (spec.type != &armature) continue;
      auto a = spec.fields.find("armature"), c = spec.fields.find("animation");
      if (a == spec.fields.end() || c == spec.fields.end() || !a->is_string() || !c->is_string() ||
          c->get_ref<const std::string&>().empty())
        continue;
      const ArmatureDef* def = content.find_armature(a->get<std::string>());
      if (def && !def->clip(c->get<std::string>()))
        p.add(ContentError(file, path_of(at), "Armature.animation",
                           "the armature '" + def->name + "' has no clip '" + c->get<std::string>() + "'"));
    }
    for (auto& ch : n->children) {
      todo.push_back(met.size());
      met.push_back({&ch, at});
    }
  }
}
}  // namespace

void Content::check_sceneless(bool full, ScenelessFaults& out) const {
  {
    const Problems p(&out.armatures);
    for (auto& [name, def] : armatures_)
      for (auto& s : def->slots)
        for (size_t i = 0; i < s.displays.size(); ++i)
          if (!pictures_.count(s.displays[i]))
            p.add(ContentError(armature_files_.at(name), name + "/" + s.name, "displays[" + std::to_string(i) + "]",
                               "no picture named '" + s.displays[i] + "'"));
    ClipWalk walk;
    for (auto& [name, t] : templates_) check_clips_named(*this, t->file, t->root, false, p, walk);
  }
  check_sounds(Problems(&out.sounds));
  const auto& checks = whole_checks();
  out.registered.assign(checks.size(), {});
  for (size_t i = 0; i < checks.size(); ++i) {
    const WholeCheck& c = checks[i];
    if (c.reads_scenes || !(c.every_load || full)) continue;
    const Problems p(&out.registered[i]);
    p.guard([&] { c.check(*this, p); });
  }
}

void Content::check_whole(bool full, const ScenelessFaults& sceneless) const {
  Problems p = problems();
  for (auto& e : sceneless.armatures) p.add(e);
  ClipWalk walk;
  for (auto& [name, sc] : scenes_)
    for (auto& o : sc->objects) check_clips_named(*this, sc->file, o, true, p, walk);
  static const char* const kind_names[] = {"", "scene", "template", "picture", "clip", "armature", "level"};
  for (auto& u : uses_) {
    bool found = false;
    switch (u.kind) {
      case NameKind::none: found = true; break;
      case NameKind::scene: found = has_scene(u.name); break;
      case NameKind::template_name: found = raw_templates_.count(u.name) > 0; break;
      case NameKind::picture: found = pictures_.count(u.name) > 0; break;
      case NameKind::clip: found = clips_.count(u.name) > 0; break;
      case NameKind::armature: found = armatures_.count(u.name) > 0; break;
      case NameKind::level: found = levels_.count(u.name) > 0; break;
    }
    if (!found)
      p.add(ContentError(u.file, u.object, u.key, std::string("no ") + kind_names[static_cast<int>(u.kind)] + " named '" + u.name + "'"));
  }
  for (auto& e : sceneless.sounds) p.add(e);
  const auto& checks = whole_checks();
  for (size_t i = 0; i < checks.size(); ++i) {
    const WholeCheck& c = checks[i];
    if (!(c.every_load || full)) continue;
    if (c.reads_scenes) p.guard([&] { c.check(*this, p); });
    else if (i < sceneless.registered.size())
      for (auto& e : sceneless.registered[i]) p.add(e);
  }
}

namespace {
using Listing = std::map<fs::path, std::vector<fs::path>>;

// The folders a load reads, each listed once.
Listing list_folders(const fs::path& dir) {
  Listing listed;
  for (const char* sub : {"pictures", "sounds", "armatures", "templates", "scenes", "levels"})
    listed[dir / sub] = json_files_under(dir / sub);
  // The sounds' recipes and scores are read apart from their clips: their lists come out of
  // the sounds' own (still in order, a sorted list's part being sorted).
  for (const char* sub : {"recipes", "scores"}) {
    const fs::path under = dir / "sounds" / sub;
    const std::string prefix = under.string() + "/";
    auto& part = listed[under];
    for (auto& f : listed[dir / "sounds"])
      if (f.native().compare(0, prefix.size(), prefix) == 0) part.push_back(f);
  }
  return listed;
}

// The files every load reads, in about the order it takes them (so the threads reading ahead
// keep in front of it): the trees first, which the loader compiles while the rest is read on
// threads of their own. The level data before the scenes: it is small, and once the loader asks
// for the scenes the threads have read all they may. Not the armatures: the reading threads read
// those whole once nothing is left (their documents are not kept). The demo scripts are not among
// them: they are read when played or checked.
std::vector<fs::path> files_every_load_reads(const fs::path& dir, const Listing& listed) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const char* top : {"layers.json", "pictures.json"})
    if (fs::is_regular_file(dir / top, ec)) files.push_back(dir / top);
  for (const char* sub : {"templates", "pictures", "sounds", "levels", "scenes"})
    for (auto& f : listed.at(dir / sub)) files.push_back(f);
  return files;
}
}  // namespace

std::vector<fs::path> Content::files_under(const fs::path& dir) const {
  if (listed_)
    if (auto it = listed_->find(dir); it != listed_->end()) return it->second;
  return json_files_under(dir);
}

Json Content::read_file(const fs::path& file) const {
  return ahead_ ? ahead_->take(file) : read_content_file(file);
}

void Content::done_with(Json&& doc) const {
  if (ahead_) ahead_->give_back(std::move(doc));
  else doc = Json();
}

std::shared_ptr<Content> Content::load_impl(const fs::path& dir, std::vector<std::string>* errors) {
  auto c = std::make_shared<Content>();
  std::vector<ContentError> found;  // every fault; listed, or thrown at the end
  Problems p(&found);
  c->dir_ = dir;
  c->collect_ = &found;
  if (!fs::is_directory(dir)) throw ContentError(dir.string(), "", "", "no content folder here");
  const Listing listed = list_folders(dir);
  c->listed_ = &listed;
  // The armature files, the largest part of the folder, are read by whichever thread is free
  // first: the reading threads once they have nothing left to read, the second loading
  // thread after the pictures and sounds, and this one once its trees are compiled. Each file's
  // definition and faults are kept apart and put in the folder's order once all are in. (Made
  // before the reading threads, which end first.)
  struct ArmatureRead {
    std::string name;
    std::unique_ptr<ArmatureDef> def;
    std::vector<ContentError> faults;
    std::exception_ptr broke;  // anything but a content fault, thrown on this thread
  };
  const std::vector<fs::path>& armature_files = listed.at(dir / "armatures");
  std::vector<ArmatureRead> armature_reads(armature_files.size());
  std::atomic<size_t> next_armature{0}, armatures_left{armature_files.size()};
  const auto read_next_armature = [&]() -> bool {
    const size_t i = next_armature++;
    if (i >= armature_files.size()) return false;
    ArmatureRead& a = armature_reads[i];
    try {
      CollectInto into(a.faults);
      const Problems q(&a.faults);
      q.guard([&] {
        const Json doc = read_content_file(armature_files[i]);
        if (doc.is_object()) a.name = name_of(doc);
        a.def = read_armature(armature_files[i].string(), doc, q);
      });
    } catch (...) {
      a.broke = std::current_exception();
    }
    if (armatures_left.fetch_sub(1) == 1) armatures_left.notify_all();
    return true;
  };
  const auto read_armatures = [&] {
    while (read_next_armature()) {
    }
  };
  std::optional<FilesReadAhead> ahead;
  ahead.emplace(files_every_load_reads(dir, listed), read_next_armature);
  c->ahead_ = &*ahead;
  struct Unhook {
    Content& c;
    ~Unhook() {
      c.ahead_ = nullptr;
      c.listed_ = nullptr;
    }
  } unhook{*c};
  // A file read for its values: its document is freed by the reading threads, not here.
  auto file = [&](const Problems& q, const fs::path& f, void (Content::*add)(const std::string&, const Json&)) {
    q.guard([&] {
      Json doc = c->read_file(f);
      (c.get()->*add)(f.string(), doc);
      c->done_with(std::move(doc));
    });
  };
  auto folder = [&](const Problems& q, const char* sub, void (Content::*add)(const std::string&, const Json&)) {
    for (auto& f : listed.at(dir / sub)) file(q, f, add);
  };
  // A file kept as read (templates and scenes): its document is moved in.
  auto kept = [&](const Problems& q, const fs::path& f, void (Content::*add)(const std::string&, Json&&)) {
    q.guard([&] { (c.get()->*add)(f.string(), c->read_file(f)); });
  };
  // The layers first: compiling the trees names them.
  if (fs::exists(dir / "layers.json")) file(p, dir / "layers.json", &Content::add_layers_json);
  // The pictures, sounds, armatures and level data load on a thread of their own while this one
  // reads and compiles the templates and scenes: neither needs the other until the trees are
  // checked. Each part lists its own faults; they are put back in the order of one pass
  // (pictures and sounds, armatures, templates, scenes and the scene list, level data).
  std::vector<ContentError> looks, armatures, levels;
  // That thread tells this one when its share of the armatures is read; this one tells it when
  // every armature is in, so the checks over the whole folder that read no scene can run there
  // after the level data, while this thread checks the trees. Each is told however the other ends.
  struct Signal {
    std::promise<void> promise;
    std::shared_future<void> done = promise.get_future().share();
    bool sent = false;
    void send() {
      if (!std::exchange(sent, true)) promise.set_value();
    }
    ~Signal() { send(); }
  };
  Signal armatures_read, armatures_in;
  ScenelessFaults sceneless;
  std::future<void> rest = std::async(std::launch::async, [&] {
    const auto part = [&](std::vector<ContentError>& faults, const std::function<void(const Problems&)>& work) {
      CollectInto into(faults);
      work(Problems(&faults));
    };
    struct Tell {
      Signal& s;
      ~Tell() { s.send(); }
    } tell{armatures_read};
    part(looks, [&](const Problems& q) {
      // Pictures and clips may be split into one file per family under their folders.
      if (fs::exists(dir / "pictures.json")) file(q, dir / "pictures.json", &Content::add_pictures_json);
      folder(q, "pictures", &Content::add_pictures_json);
      c->load_sounds(dir / "sounds", q);
    });
    read_armatures();
    armatures_read.send();
    part(levels, [&](const Problems& q) {
      for (auto& f : listed.at(dir / "levels")) {
        q.guard([&] {
          Json j = c->read_file(f);
          if (!j.is_object()) throw ContentError(f.string(), "", "", "expected an object of level data by name");
          for (auto it = j.begin(); it != j.end(); ++it)
            q.guard([&] { c->add_level_json(f.string(), it.key(), std::move(*it)); });
          c->done_with(std::move(j));
        });
      }
    });
    armatures_in.done.wait();
    c->check_sceneless(errors != nullptr, sceneless);
  });
  // Waits for that thread however the load ends (it writes to this frame's lists), telling it
  // first that it need wait no more.
  struct Join {
    std::future<void>& f;
    Signal& armatures_in;
    ~Join() {
      armatures_in.send();
      if (f.valid()) f.wait();
    }
  } join{rest, armatures_in};
  std::vector<ContentError> trees;  // the templates' and scenes' files and the scene list
  {
    CollectInto into(trees);
    Problems q(&trees);
    for (auto& f : listed.at(dir / "templates")) kept(q, f, &Content::add_templates_json);
    for (auto& f : listed.at(dir / "scenes"))
      if (f.filename() != "index.json") kept(q, f, &Content::add_scene_json);
    q.guard([&] {
      fs::path idx = dir / "scenes" / "index.json";
      if (!fs::exists(idx)) return;
      Json j = c->read_file(idx);
      if (!j.is_array()) throw ContentError(idx.string(), "", "", "expected a list of scene names");
      std::vector<std::string> names;
      for (size_t i = 0; i < j.size(); ++i) {
        if (j[i].is_string() && !j[i].get_ref<const std::string&>().empty()) names.push_back(j[i].get<std::string>());
        else q.add(ContentError(idx.string(), "", "[" + std::to_string(i) + "]", "expected a scene name"));
      }
      c->set_scene_list(names);
    });
  }
  std::vector<ContentError> template_faults;
  std::vector<CompiledScene> scenes;
  bool armatures_merged = false;
  const auto merge_armatures = [&] {
    if (std::exchange(armatures_merged, true)) return;
    read_armatures();
    armatures_read.done.wait();
    for (size_t left; (left = armatures_left.load()) != 0;) armatures_left.wait(left);
    for (auto& a : armature_reads)
      if (a.broke) std::rethrow_exception(a.broke);
    struct Tell {
      Signal& s;
      ~Tell() { s.send(); }
    } tell{armatures_in};
    const Problems q(&armatures);
    for (size_t i = 0; i < armature_reads.size(); ++i) {
      ArmatureRead& a = armature_reads[i];
      // A name taken already: only that is said (as a read of the file would stop there).
      if (auto other = a.name.empty() ? c->armature_files_.end() : c->armature_files_.find(a.name); other != c->armature_files_.end()) {
        q.add(armature_twice(armature_files[i].string(), a.name, other->second));
        continue;
      }
      for (auto& e : a.faults) q.add(e);
      if (a.def) {
        c->armature_files_[a.name] = armature_files[i].string();
        c->armatures_[a.name] = std::move(a.def);
      }
    }
  };
  // The trees are checked while that thread reads the level data (which no tree reads: the
  // level names fields pass on are looked up with the whole folder), their faults kept apart
  // and put back after the level data's. Checking builds objects, so it stays on this thread:
  // the templates as soon as they are all compiled (and every armature is in), while the other
  // threads compile the scenes; then the scenes.
  std::vector<ContentError> checked;
  bool templates_checked = false;
  const auto check_templates = [&] {
    merge_armatures();
    CollectInto into(checked);
    Problems(&checked).guard([&] { c->check_templates(template_faults); });
    templates_checked = true;
  };
  p.guard([&] { c->compile_trees(template_faults, scenes, check_templates); });
  if (!templates_checked) check_templates();
  {
    CollectInto into(checked);
    Problems(&checked).guard([&] { c->check_scenes(scenes); });
  }
  {
    // A scene that passed its check is never compiled again, and no tree extends a scene (more
    // templates added later may extend these, so theirs stay): a reading thread frees the
    // documents of those scenes, all in one go.
    Json docs = Json::array();
    for (auto& [name, raw] : c->raw_scenes_)
      if (c->scenes_.count(name)) docs.push_back(std::move(raw.second));
    c->done_with(std::move(docs));
  }
  rest.get();
  c->ahead_ = nullptr;  // every file is in
  for (auto* faults : {&looks, &armatures, &trees, &levels, &checked}) found.insert(found.end(), faults->begin(), faults->end());
  p.guard([&] { c->check_whole(errors != nullptr, sceneless); });
  c->collect_ = nullptr;
  c->uses_.clear();
  // The reading threads end here, once they have freed the documents given back to them, so the
  // trim below finds the whole of what their heaps kept.
  ahead.reset();
#if defined(__GLIBC__)
  // The documents are gone; what the reading threads' heaps kept of them goes back to the system
  // (glibc keeps a heap per thread and hands little of it back by itself).
  malloc_trim(0);
#endif
  if (errors) {
    for (auto& e : found) errors->push_back(e.what());
  } else if (found.size() == 1) {
    throw found.front();  // file, object and key stay readable
  } else if (!found.empty()) {
    std::vector<std::string> all;
    for (auto& e : found) all.push_back(e.what());
    throw ContentError(std::move(all));
  }
  return c;
}

std::shared_ptr<Content> Content::load(const fs::path& dir) { return load_impl(dir, nullptr); }

std::shared_ptr<Content> Content::load_collecting(const fs::path& dir, std::vector<std::string>& errors) {
  return load_impl(dir, &errors);
}

}  // namespace lb
