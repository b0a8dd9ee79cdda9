#include "platform/content.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "platform/armature_motion_content.h"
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
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int n = std::atoi(name.c_str());
    if (n >= 0 && n < 32) return n;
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

void LoadContext::run_fixups() {
  auto f = std::move(fixups);
  fixups.clear();
  for (auto& fn : f) fn();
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

Json read_json_file(const fs::path& p) {
  std::ifstream in(p);
  if (!in) throw ContentError(p.string(), "", "", "cannot be read");
  try {
    return Json::parse(in);
  } catch (const Json::parse_error& e) {
    throw ContentError(p.string(), "", "", std::string("not valid JSON: ") + e.what());
  }
}

Vec3 read_vec3(const Json& j, const std::string& file, const std::string& obj, const std::string& key) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw ContentError(file, obj, key, "expected [x, y] or [x, y, z]");
  for (auto& v : j)
    if (!v.is_number()) throw ContentError(file, obj, key, "expected numbers");
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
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
    if (k == "components" && it->is_object() && out.contains("components") && out["components"].is_object()) {
      for (auto c = it->begin(); c != it->end(); ++c) {
        if (out["components"].contains(c.key()) && c->is_object() && out["components"][c.key()].is_object()) {
          for (auto f = c->begin(); f != c->end(); ++f) out["components"][c.key()][f.key()] = *f;
        } else {
          out["components"][c.key()] = *c;
        }
      }
    } else if (k == "children" && it->is_array() && out.contains("children") && out["children"].is_array()) {
      for (auto& child : *it) {
        bool merged = false;
        if (child.is_object() && child.contains("name"))
          for (auto& bc : out["children"])
            if (bc.is_object() && bc.value("name", std::string()) == child["name"].get<std::string>()) {
              bc = merge_nodes(bc, child);
              merged = true;
              break;
            }
        if (!merged) out["children"].push_back(child);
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

std::vector<Json> expand_repeat(const Json& node, const std::string& file) {
  if (!node.is_object() || !node.contains("repeat")) return {node};
  const Json& r = node["repeat"];
  std::string obj = node.value("name", std::string("?"));
  if (!r.is_object() || !r.contains("count") || !r["count"].is_array() || r["count"].size() != 2)
    throw ContentError(file, obj, "repeat", "expected {\"count\": [columns, rows], \"step\": [dx, dy]}");
  for (auto it = r.begin(); it != r.end(); ++it)
    if (it.key() != "count" && it.key() != "step") throw ContentError(file, obj, "repeat." + it.key(), "unknown key");
  int cols = r["count"][0].get<int>(), rows = r["count"][1].get<int>();
  Vec3 step = r.contains("step") ? read_vec3(r["step"], file, obj, "repeat.step") : Vec3{};
  Vec3 start = node.contains("position") ? read_vec3(node["position"], file, obj, "position") : Vec3{};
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

}  // namespace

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

bool Template::has_component(const TypeInfo& type) const {
  std::vector<const TemplateNode*> stack{&root};
  while (!stack.empty()) {
    const TemplateNode* n = stack.back();
    stack.pop_back();
    for (auto& spec : n->components)
      if (spec.type == &type) return true;
    for (auto& c : n->children) stack.push_back(&c);
  }
  return false;
}

// ---- builder ----

void ContentBuilder::apply_fields(Component& c, const ComponentSpec& spec, LoadContext& ctx) {
  for (auto it = spec.fields.begin(); it != spec.fields.end(); ++it) {
    const FieldInfo* f = spec.type->field(it.key());
    ctx.key = spec.type->name + "." + it.key();
    if (!f) ctx.fail("unknown field");
    f->read(c, *it, ctx);
  }
  ctx.key.clear();
}

Object* ContentBuilder::build(World& w, const TemplateNode& node, Object* parent, LoadContext& ctx,
                              const std::string& path) {
  return build_under(w, node, parent, ctx, path, nullptr);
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
      ctx.key = "layer";
      ctx.fail("no layer named '" + node.layer + "'");
    }
    o->set_layer(l);
  }
  o->active_ = node.active;
  o->set_persistent(node.persistent);
  o->transform().set_local_position(node.position);
  o->transform().set_local_scale(node.scale);
  o->transform().set_local_rotation(node.rotation);
  for (auto& spec : node.components) {
    Component* c = o->add_component(*spec.type);
    ctx.object = path;
    ctx.current = o;
    ctx.base = base;
    apply_fields(*c, spec, ctx);
  }
  for (auto& child : node.children) build_under(w, child, o, ctx, path + "/" + child.name, base);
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
}  // namespace

void Content::register_level_validator(const std::string& prefix, LevelValidator v) {
  level_validators()[prefix] = std::move(v);
}

void Content::register_template_validator(const std::string& name, TemplateValidator v) {
  template_validators()[name] = std::move(v);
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
const ArmatureDef* Content::find_armature(const std::string& n) const {
  auto it = armatures_.find(n);
  return it == armatures_.end() ? nullptr : it->second.get();
}
std::vector<std::string> Content::template_names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : templates_) out.push_back(k);
  return out;
}

void Content::add_templates_json(const std::string& file, const Json& j) {
  if (!j.is_object()) throw ContentError(file, "", "", "expected an object of templates by name");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (raw_templates_.count(it.key()))
      throw ContentError(file, it.key(), "", "template defined twice (also in " + raw_templates_[it.key()].file + ")");
    if (!it->is_object()) throw ContentError(file, it.key(), "", "expected an object");
    raw_templates_[it.key()] = {file, *it};
  }
}

void Content::add_scene_json(const std::string& file, const Json& j) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
    throw ContentError(file, "", "name", "a scene needs a name");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "objects") throw ContentError(file, "", it.key(), "unknown key");
  raw_scenes_[j["name"].get<std::string>()] = {file, j};
}

void Content::add_armature_json(const std::string& file, const Json& j) {
  auto def = std::make_unique<ArmatureDef>();
  std::string name = j.value("name", std::string());
  if (name.empty()) throw ContentError(file, "", "name", "an armature needs a name");
  def->name = name;
  auto need = [&](const Json& o, const char* key, const std::string& obj) -> const Json& {
    if (!o.contains(key)) throw ContentError(file, obj, key, "missing field");
    return o[key];
  };
  auto check_keys = [&](const Json& o, std::initializer_list<const char*> keys, const std::string& obj) {
    for (auto it = o.begin(); it != o.end(); ++it)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
        throw ContentError(file, obj, it.key(), "unknown key");
  };
  check_keys(j, {"name", "clips", "slots"}, name);
  if (j.contains("slots")) {
    for (auto& s : j["slots"]) {
      SlotDef sd;
      sd.name = need(s, "name", name).get<std::string>();
      std::string obj = name + "/" + sd.name;
      check_keys(s, {"name", "displays", "default", "position", "scale", "order", "parent", "rotation"}, obj);
      for (auto& d : s.value("displays", Json::array())) sd.displays.push_back(d.get<std::string>());
      sd.default_display = s.value("default", 0);
      if (s.contains("position")) {
        Vec3 p = read_vec3(s["position"], file, obj, "position");
        sd.x = p.x;
        sd.y = p.y;
      }
      sd.scale = s.value("scale", 1.0f);
      sd.order = s.value("order", static_cast<int>(def->slots.size()));
      read_slot_motion(file, obj, s, def->slots, sd);
      def->slots.push_back(std::move(sd));
    }
  }
  for (auto& c : need(j, "clips", name)) {
    ClipDef cd;
    cd.name = need(c, "name", name).get<std::string>();
    std::string obj = name + "/" + cd.name;
    check_keys(c, {"name", "duration", "play_count", "fade_in", "events", "slots", "tracks"}, obj);
    if (!need(c, "duration", obj).is_number()) throw ContentError(file, obj, "duration", "expected a number");
    cd.duration = c["duration"].get<float>();
    cd.play_count = c.value("play_count", 1);
    cd.fade_in = c.value("fade_in", 0.0f);
    for (auto& e : c.value("events", Json::array())) {
      check_keys(e, {"name", "time"}, obj);
      if (!need(e, "time", obj).is_number()) throw ContentError(file, obj, "events.time", "expected a number");
      cd.events.push_back({need(e, "name", obj).get<std::string>(), e["time"].get<float>()});
    }
    const Json slots = c.value("slots", Json::object());
    for (auto& [slot, idx] : slots.items()) {
      if (std::none_of(def->slots.begin(), def->slots.end(), [&](const SlotDef& s) { return s.name == slot; }))
        throw ContentError(file, obj, "slots." + slot, "no such slot");
      cd.slot_displays.push_back({slot, idx.get<int>()});
    }
    read_clip_tracks(file, obj, c, def->slots, cd);
    def->clips.push_back(std::move(cd));
  }
  def->finalize();
  armatures_[name] = std::move(def);
}

void Content::add_pictures_json(const std::string& file, const Json& j) {
  if (!j.is_object()) throw ContentError(file, "", "", "expected an object of pictures by name");
  for (auto it = j.begin(); it != j.end(); ++it) {
    PictureInfo p;
    p.name = it.key();
    if (pictures_.count(p.name)) throw ContentError(file, p.name, "", "picture defined twice");
    const Json& v = *it;
    for (auto f = v.begin(); f != v.end(); ++f) {
      const std::string& k = f.key();
      if (k == "shape") {
        p.shape = f->get<std::string>();
        if (p.shape != "rect" && p.shape != "ellipse" && p.shape != "triangle" && p.shape != "diamond")
          throw ContentError(file, p.name, k, "expected rect, ellipse, triangle or diamond");
      } else if (k == "color") {
        if (!f->is_array() || f->size() < 3) throw ContentError(file, p.name, k, "expected [r, g, b(, a)]");
        p.color = {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>(), f->size() > 3 ? (*f)[3].get<float>() : 1.0f};
      } else if (k == "size") {
        Vec3 s = read_vec3(*f, file, p.name, k);
        p.size = {s.x, s.y};
      } else if (k == "pivot") {
        Vec3 s = read_vec3(*f, file, p.name, k);
        p.pivot = {s.x, s.y};
      } else if (k == "label") {
        p.label = f->get<std::string>();
      } else if (k == "file") {
        if (!f->is_string()) throw ContentError(file, p.name, k, "expected a path under pictures/");
        p.file = f->get<std::string>();
        // Only whether the file is there: reading and drawing it is the front end's.
        std::error_code ec;
        if (!dir_.empty() && !fs::is_regular_file(dir_ / "pictures" / p.file, ec))
          throw ContentError(file, p.name, k, "no file '" + p.file + "' under pictures/");
      } else if (!read_picture_look_key(file, p, k, *f)) {
        throw ContentError(file, p.name, k, "unknown key");
      }
    }
    pictures_[p.name] = p;
  }
}

void Content::add_sounds_json(const std::string& file, const Json& j) {
  if (!j.is_object()) throw ContentError(file, "", "", "expected an object of clips by name");
  for (auto it = j.begin(); it != j.end(); ++it) {
    ClipInfo c;
    c.name = it.key();
    if (clips_.count(c.name)) throw ContentError(file, c.name, "", "clip defined twice");
    for (auto f = it->begin(); f != it->end(); ++f) {
      if (f.key() == "length") {
        if (!f->is_number() || f->get<float>() <= 0) throw ContentError(file, c.name, "length", "expected a positive number");
        c.length = f->get<float>();
      } else if (f.key() == "file") {
        c.file = f->get<std::string>();
      } else {
        throw ContentError(file, c.name, f.key(), "unknown key");
      }
    }
    clips_[c.name] = c;
  }
}

void Content::add_layers_json(const std::string& file, const Json& j) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "layers" && it.key() != "ignore") throw ContentError(file, "", it.key(), "unknown key");
  const Json layers = j.value("layers", Json::object());
  for (auto& [num, name] : layers.items()) {
    int n = std::atoi(num.c_str());
    if (n < 0 || n >= 32 || std::to_string(n) != num) throw ContentError(file, "layers", num, "expected a layer number 0 to 31");
    layers_.names[n] = name.get<std::string>();
  }
  for (auto& pair : j.value("ignore", Json::array())) {
    if (!pair.is_array() || pair.size() != 2) throw ContentError(file, "ignore", "", "expected pairs of layer names");
    int a = layers_.find(pair[0].get<std::string>()), b = layers_.find(pair[1].get<std::string>());
    if (a < 0 || b < 0) throw ContentError(file, "ignore", pair.dump(), "no such layer");
    layers_.collides[a] &= ~(1u << b);
    layers_.collides[b] &= ~(1u << a);
  }
}

void Content::add_level_json(const std::string& file, const std::string& name, const Json& j) {
  for (auto& [prefix, check] : level_validators())
    if (name.rfind(prefix, 0) == 0) check(name, j, file);
  levels_[name] = j;
  level_files_[name] = file;
}

Json Content::merged_template_json(const std::string& name, std::vector<std::string>& chain) const {
  auto it = raw_templates_.find(name);
  if (it == raw_templates_.end()) return {};
  if (std::find(chain.begin(), chain.end(), name) != chain.end())
    throw ContentError(it->second.file, name, "extends", "templates extend each other in a circle");
  chain.push_back(name);
  const Json& j = it->second.json;
  std::string base = j.contains("extends") ? j["extends"].get<std::string>() : "";
  if (base.empty()) return j;
  if (!raw_templates_.count(base)) throw ContentError(it->second.file, name, "extends", "no template named '" + base + "'");
  return merge_nodes(merged_template_json(base, chain), j);
}

TemplateNode Content::compile_node(const Json& j, const std::string& file, const std::string& path) const {
  if (!j.is_object()) throw ContentError(file, path, "", "expected an object");
  Json node = j;
  if (node.contains("template")) {
    std::string t = node["template"].is_string() ? node["template"].get<std::string>() : "";
    std::vector<std::string> chain;
    Json base = merged_template_json(t, chain);
    if (base.is_null()) throw ContentError(file, path, "template", "no template named '" + t + "'");
    node = merge_nodes(base, node);
  }
  TemplateNode n;
  n.instance_of = j.contains("template");
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& k = it.key();
    if (!kNodeKeys.count(k)) throw ContentError(file, path, k, "unknown key");
    try {
      if (k == "name") n.name = it->get<std::string>();
      else if (k == "tag") n.tag = it->get<std::string>();
      else if (k == "layer") {
        n.layer = it->is_number_integer() ? std::to_string(it->get<int>()) : it->get<std::string>();
        if (layers_.find(n.layer) < 0) throw ContentError(file, path, k, "no layer named '" + n.layer + "'");
      } else if (k == "active") n.active = it->get<bool>();
      else if (k == "persistent") n.persistent = it->get<bool>();
      else if (k == "position") n.position = read_vec3(*it, file, path, k);
      else if (k == "scale") n.scale = read_vec3(*it, file, path, k), n.scale.z = it->size() > 2 ? n.scale.z : 1;
      else if (k == "rotation") n.rotation = it->get<float>();
    } catch (const Json::type_error&) {
      throw ContentError(file, path, k, "wrong type");
    }
  }
  if (node.contains("components")) {
    const Json& comps = node["components"];
    if (!comps.is_object()) throw ContentError(file, path, "components", "expected an object of components by type");
    for (auto it = comps.begin(); it != comps.end(); ++it) {
      const TypeInfo* t = TypeRegistry::find(it.key());
      if (!t) throw ContentError(file, path, it.key(), "no component type named '" + it.key() + "'");
      if (!it->is_object()) throw ContentError(file, path, it.key(), "expected an object of field values");
      for (auto f = it->begin(); f != it->end(); ++f)
        if (!t->field(f.key())) throw ContentError(file, path, it.key() + "." + f.key(), "unknown field");
      n.components.push_back({t, *it});
    }
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) throw ContentError(file, path, "children", "expected a list");
    for (auto& c : node["children"])
      for (auto& e : expand_repeat(c, file)) {
        std::string cname = e.value("name", std::string());
        n.children.push_back(compile_node(e, file, path + "/" + cname));
      }
  }
  return n;
}

void Content::validate_tree(const std::string& file, const TemplateNode& root, const Template* t) const {
  // Build the tree in a scratch world without waking it: every value is read and
  // every path resolved exactly as instantiating would, and nothing runs.
  std::shared_ptr<const Content> self(this, [](const Content*) {});
  WorldOptions o;
  o.content = self;
  World scratch(o);
  LoadContext ctx;
  ctx.content = this;
  ctx.file = file;
  Object* obj = ContentBuilder::build(scratch, root, nullptr, ctx, root.name);
  ctx.root = obj;
  ctx.run_fixups();
  if (t && obj)
    for (auto& [name, check] : template_validators()) check(*t, *obj);
}

void Content::finish() {
  auto record = [&](const ContentError& e) {
    if (!collect_) throw e;
    collect_->push_back(e.what());
  };
  for (auto& [name, raw] : raw_templates_) {
    if (templates_.count(name)) continue;
    try {
      std::vector<std::string> chain;
      Json merged = merged_template_json(name, chain);
      auto t = std::make_unique<Template>();
      t->name = name;
      t->file = raw.file;
      if (!merged.contains("name")) merged["name"] = name;
      t->root = compile_node(merged, raw.file, name);
      templates_[name] = std::move(t);
    } catch (const ContentError& e) {
      record(e);
    }
  }
  // Values are checked once every template exists, since fields name other templates.
  for (auto& [name, t] : templates_) {
    try {
      validate_tree(t->file, t->root, t.get());
    } catch (const ContentError& e) {
      record(e);
    }
  }
  for (auto& [name, raw] : raw_scenes_) {
    if (scenes_.count(name)) continue;
    try {
      auto s = std::make_unique<SceneDef>();
      s->name = name;
      s->file = raw.first;
      const Json& objs = raw.second.contains("objects") ? raw.second["objects"] : Json::array();
      if (!objs.is_array()) throw ContentError(raw.first, "", "objects", "expected a list");
      for (auto& o : objs)
        for (auto& e : expand_repeat(o, raw.first))
          s->objects.push_back(compile_node(e, raw.first, e.value("name", std::string())));
      // Check the scene's values and paths in a scratch world.
      std::shared_ptr<const Content> self(this, [](const Content*) {});
      WorldOptions wo;
      wo.content = self;
      World scratch(wo);
      LoadContext ctx;
      ctx.content = this;
      ctx.file = s->file;
      for (auto& node : s->objects) ctx.scene_roots.push_back(ContentBuilder::build(scratch, node, nullptr, ctx, node.name));
      ctx.run_fixups();
      scenes_[name] = std::move(s);
    } catch (const ContentError& e) {
      record(e);
    }
  }
  for (auto& n : scene_list_)
    if (!raw_scenes_.count(n)) record(ContentError((dir_ / "scenes" / "index.json").string(), "", n, "no scene named '" + n + "'"));
}

namespace {
void for_json_files(const fs::path& dir, const std::function<void(const fs::path&)>& fn) {
  if (!fs::is_directory(dir)) return;
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (auto& f : files) fn(f);
}
}  // namespace

std::shared_ptr<Content> Content::load_impl(const fs::path& dir, std::vector<std::string>* errors) {
  auto c = std::make_shared<Content>();
  auto guard = [&](const std::function<void()>& fn) {
    try {
      fn();
    } catch (const ContentError& e) {
      if (!errors) throw;
      errors->push_back(e.what());
    }
  };
  c->dir_ = dir;
  c->collect_ = errors;
  if (!fs::is_directory(dir)) throw ContentError(dir.string(), "", "", "no content folder here");
  guard([&] { if (fs::exists(dir / "layers.json")) c->add_layers_json((dir / "layers.json").string(), read_json_file(dir / "layers.json")); });
  // Pictures and clips may be split into one file per family under their folders.
  guard([&] { if (fs::exists(dir / "pictures.json")) c->add_pictures_json((dir / "pictures.json").string(), read_json_file(dir / "pictures.json")); });
  for_json_files(dir / "pictures", [&](const fs::path& p) { guard([&] { c->add_pictures_json(p.string(), read_json_file(p)); }); });
  for_json_files(dir / "sounds", [&](const fs::path& p) { guard([&] { c->add_sounds_json(p.string(), read_json_file(p)); }); });
  for_json_files(dir / "armatures", [&](const fs::path& p) { guard([&] { c->add_armature_json(p.string(), read_json_file(p)); }); });
  for_json_files(dir / "templates", [&](const fs::path& p) { guard([&] { c->add_templates_json(p.string(), read_json_file(p)); }); });
  for_json_files(dir / "scenes", [&](const fs::path& p) {
    if (p.filename() == "index.json") return;
    guard([&] { c->add_scene_json(p.string(), read_json_file(p)); });
  });
  guard([&] {
    fs::path idx = dir / "scenes" / "index.json";
    if (!fs::exists(idx)) return;
    Json j = read_json_file(idx);
    if (!j.is_array()) throw ContentError(idx.string(), "", "", "expected a list of scene names");
    std::vector<std::string> names;
    for (auto& n : j) names.push_back(n.get<std::string>());
    c->set_scene_list(names);
  });
  for_json_files(dir / "levels", [&](const fs::path& p) {
    guard([&] {
      Json j = read_json_file(p);
      if (!j.is_object()) throw ContentError(p.string(), "", "", "expected an object of level data by name");
      for (auto it = j.begin(); it != j.end(); ++it) c->add_level_json(p.string(), it.key(), *it);
    });
  });
  guard([&] { c->finish(); });
  c->collect_ = nullptr;
  return c;
}

std::shared_ptr<Content> Content::load(const fs::path& dir) { return load_impl(dir, nullptr); }

std::shared_ptr<Content> Content::load_collecting(const fs::path& dir, std::vector<std::string>& errors) {
  return load_impl(dir, &errors);
}

}  // namespace lb
