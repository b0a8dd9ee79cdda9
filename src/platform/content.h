#pragma once
// Content made "in the editor": templates, scenes, level data, armatures, pictures,
// sound clips and the layer table, read from JSON under content/ and validated at load.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim_player.h"
#include "platform/content_check.h"
#include "platform/reflect.h"
#include "platform/resource_refs.h"

namespace lb {

class World;

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  Json fields;  // field name -> value, validated against the type
  // The type's field for each entry of `fields`, in their order, found when compiled so
  // building an object reads no field table by name.
  std::vector<const FieldInfo*> resolved;
};

// One object of a template or scene tree, after `extends` has been merged.
struct TemplateNode {
  ResName name;  // kept once, so each copy's objects take it without a string
  std::string tag = "Untagged";
  std::string layer;  // a layer name or number; empty = 0
  bool active = true;
  bool persistent = false;
  Vec3 position{};
  Vec3 scale{1, 1, 1};
  float rotation = 0;
  std::vector<ComponentSpec> components;
  std::vector<TemplateNode> children;
  bool instance_of = false;  // placed from a template (its relative paths start here)
};

class Template {
 public:
  std::string name;
  std::string file;
  TemplateNode root;

  // The values of a component of type T as the template sets them, without
  // instantiating (a card reads its unit's price record this way). References
  // inside the tree are left empty. Null when the template has no such component.
  template <class T>
  const T* prototype() const {
    return dynamic_cast<const T*>(prototype_of(T::static_type()));
  }
  const Component* prototype_of(const TypeInfo& type) const;
  // Whether any object of the tree carries a component of this type.
  bool has_component(const TypeInfo& type) const;

 private:
  mutable std::map<const TypeInfo*, std::unique_ptr<Component>> prototypes_;
  mutable std::mutex mu_;
};

struct SceneDef {
  std::string name;
  std::string file;
  std::vector<TemplateNode> objects;
};

struct PictureInfo {
  std::string name;
  std::string shape = "rect";  // rect, ellipse, triangle, diamond
  Color color{1, 1, 1, 1};
  Vec2 size{1, 1};             // world units
  Vec2 pivot{0.5f, 0.5f};
  std::string label;
  std::string file;            // an image under content/pictures/ when art exists
  // Words the game draws on the picture, file or placeholder (banners, buttons, panel
  // titles): centred at `text_at` (fractions from the bottom-left), `text_size` of the
  // picture's height, in `text_color` with an ink rim.
  std::string text;
  Vec2 text_at{0.5f, 0.5f};
  float text_size = 0.5f;
  Color text_color{1.0f, 0.957f, 0.839f, 1};
  // On a widget, how far the picture reaches past the widget's rect on each side
  // (left, right, bottom, top), as fractions of the rect: a panel's frame around the
  // buttons at its edges. Only drawing grows; presses still go by the rect.
  std::array<float, 4> extend{0, 0, 0, 0};
};

struct SoundRecipe;
struct Score;
class SoundRecipeLibrary;

struct ClipInfo {
  std::string name;
  float length = 0.3f;  // how long a copy sounds (a piece: one pass of its score)
  std::string file;     // under content/sounds/; empty = made by the game
  std::shared_ptr<const SoundRecipe> recipe;  // how an effect is made (none: the default blip)
  float pitch = 0;                            // semitones on the recipe
  std::shared_ptr<const Score> score;         // a piece of music, played from its score
};

struct LayerTable {
  std::string names[32];
  uint32_t collides[32];  // bit j of row i: layers i and j may pair
  LayerTable();
  int find(const std::string& name) const;  // -1 when unknown
};

// Checks a level-data file kind (by name prefix); throws ContentError on a fault.
using LevelValidator = std::function<void(const std::string& name, const Json& data, const std::string& file)>;
// Checks a template against what its components need of the rest of it, on its tree
// as built (values read, paths resolved, nothing woken); throws ContentError on a fault.
using TemplateValidator = std::function<void(const Template& t, Object& root)>;
// A check over the whole loaded content (names one file uses from another, rules of the game's
// own); reports each fault to the problems.
class Content;
using ContentCheck = std::function<void(const Content& content, const Problems& problems)>;

class Content {
 public:
  // Loads and validates everything under dir; throws one ContentError listing every fault.
  static std::shared_ptr<Content> load(const std::filesystem::path& dir);
  // Loads everything and returns every fault found (each naming file, object and key).
  static std::shared_ptr<Content> load_collecting(const std::filesystem::path& dir, std::vector<std::string>& errors);
  // An empty content set (tests build what they need with the add_ functions).
  static std::shared_ptr<Content> empty();
  // The shipped content folder: $LB_CONTENT_DIR, else next to the program, else the source tree.
  static std::filesystem::path default_dir();

  const Template* find_template(const std::string& name) const;
  const SceneDef* find_scene(const std::string& name) const;
  const Json* find_level(const std::string& name) const;
  const PictureInfo* find_picture(const std::string& name) const;
  const ClipInfo* find_clip(const std::string& name) const;
  std::vector<const ClipInfo*> clips() const;  // by name
  const ArmatureDef* find_armature(const std::string& name) const;
  const std::vector<std::string>& scene_list() const { return scene_list_; }
  // Whether a scene file of that name was added (checked or not yet).
  bool has_scene(const std::string& name) const;
  std::vector<std::string> level_names() const;
  const std::string& level_file(const std::string& name) const;  // empty when unknown
  std::vector<std::string> scene_names() const;
  const LayerTable& layers() const { return layers_; }
  const std::filesystem::path& dir() const { return dir_; }
  std::vector<std::string> template_names() const;

  // Building content from code or strings (tests, tools). Each validates as a file would.
  void add_templates_json(const std::string& file, const Json& j);
  void add_templates_json(const std::string& file, Json&& j);  // the templates moved in, not copied
  void add_scene_json(const std::string& file, const Json& j);
  void add_scene_json(const std::string& file, Json&& j);
  void add_armature_json(const std::string& file, const Json& j);
  void add_pictures_json(const std::string& file, const Json& j);
  void add_sounds_json(const std::string& file, const Json& j);
  // The kind recipes clips name (`sounds/recipes/`), and pieces by name (`sounds/scores/`).
  // Add them before the clips that use them.
  void add_sound_recipes_json(const std::string& file, const Json& j);
  void add_score_json(const std::string& file, const std::string& name, const Json& j);
  void add_layers_json(const std::string& file, const Json& j);
  void add_level_json(const std::string& file, const std::string& name, const Json& j);
  void add_level_json(const std::string& file, const std::string& name, Json&& j);
  void set_scene_list(std::vector<std::string> names) { scene_list_ = std::move(names); }
  // Resolves `extends`, compiles and validates every template and scene added so far.
  void finish();

  // Game code registers checks for its level-data kinds before content loads.
  static void register_level_validator(const std::string& prefix, LevelValidator v);
  // Game code registers checks of templates (by a name, so registering twice keeps one).
  static void register_template_validator(const std::string& name, TemplateValidator v);
  // Checks run once a whole content folder has loaded. `on_every_load` false keeps a check
  // for a full check of the folder (load_collecting: check-content and the content tests),
  // out of the loads that start the game (the demo scripts are read when played or checked).
  static void register_check(ContentCheck check, bool on_every_load = true);
  // The same for a check that reads no scene (only templates, level data, armatures, pictures
  // and clips): a folder's load runs it beside the check of the scenes. Its faults keep their
  // place among the registered checks'.
  static void register_sceneless_check(ContentCheck check, bool on_every_load = true);

 private:
  struct RawTemplate {
    std::string file;
    Json json;
  };
  struct Merged {
    Json json;
    std::vector<std::string> chain;  // the template, then what it extends, to the end
  };
  // The `extends` chains one compiling thread has merged, by template, kept while it compiles.
  using Merges = std::map<std::string, Merged>;
  // How deep and how large the tree being compiled has grown, the templates it is placing, and
  // the merged chains of the thread compiling it.
  struct Growth {
    int objects = 0;
    std::vector<std::string> placing;
    Merges* merges = nullptr;
  };
  TemplateNode compile_node(const Json& j, const std::string& file, const std::string& path, int depth,
                            Growth& growth) const;
  std::vector<Json> expand_repeat(const Json& node, const std::string& file, const std::string& path) const;
  // A list entry's copies (its repeat expanded, or the entry itself), each compiled under its own path.
  void compile_entry(const Json& entry, const std::string& file, const std::string& parent_path,
                     const std::string& path, int depth, Growth& growth, std::vector<TemplateNode>& out) const;
  // The template's tree with its `extends` chain merged in: the raw tree when it extends
  // nothing, else merged once and kept in `merges`. Null when there is no such template.
  // What `merges` holds changes no tree and no fault, only how much is merged again.
  const Json* merged_template_json(const std::string& name, std::vector<std::string>& chain, Merges& merges) const;
  static std::shared_ptr<Content> load_impl(const std::filesystem::path& dir, std::vector<std::string>* errors);
  void validate_tree(const std::string& file, const TemplateNode& root, const Template* t) const;
  // The whole-folder checks that read no scene (nor the names the trees' check records), each
  // part's faults in a list of its own so they go back in their place.
  struct ScenelessFaults {
    std::vector<ContentError> armatures;  // the armatures' pictures and the templates' clips
    std::vector<ContentError> sounds;
    std::vector<std::vector<ContentError>> registered;  // by place among the registered checks
  };
  void check_sceneless(bool full, ScenelessFaults& out) const;
  // Names across files and the registered checks, with the parts that read no scene found already.
  void check_whole(bool full, const ScenelessFaults& sceneless) const;
  // The world every template and scene is built in to check its values, during finish().
  World& scratch_world() const;
  void check_sounds(const Problems& p) const;  // every clip can be made
  void load_sounds(const std::filesystem::path& dir, const Problems& p);
  // Where this thread's faults go: the list of the part of a load it runs, else the load's.
  std::vector<ContentError>* collector() const;
  Problems problems() const { return Problems(collector()); }
  // A scene compiled and waiting for its check, with the faults its compile found.
  struct CompiledScene {
    std::string name;
    std::unique_ptr<SceneDef> def;  // null when its compile stopped short
    std::vector<ContentError> faults;
  };
  // finish() in two halves: compiling needs only the layers and the templates' and scenes' own
  // files, so a folder's load compiles while its pictures, sounds and armatures are still read;
  // the check then needs everything. Faults keep the order one pass would give them.
  // A folder's load calls `templates_in` on this thread once every template is compiled and in,
  // while the scenes still compile on the others.
  void compile_trees(std::vector<ContentError>& template_faults, std::vector<CompiledScene>& scenes,
                     const std::function<void()>& templates_in = {});
  // One template's tree, or one scene's objects, compiled with the merged chains given.
  std::unique_ptr<Template> compile_template(const std::string& name, const RawTemplate& raw, Merges& merges) const;
  void compile_scene(CompiledScene& cs, const std::pair<std::string, Json>& raw, Merges& merges) const;
  void check_trees(const std::vector<ContentError>& template_faults, std::vector<CompiledScene>& scenes);
  // check_trees in two halves: the templates (which need every template, picture, clip and
  // armature, no scene), then the scenes.
  void check_templates(const std::vector<ContentError>& template_faults) const;
  void check_scenes(std::vector<CompiledScene>& scenes);
  // The .json files under a folder, from the listing a folder's load makes once.
  std::vector<std::filesystem::path> files_under(const std::filesystem::path& dir) const;
  // A content file's document: from the files read ahead while a folder loads, else read now.
  Json read_file(const std::filesystem::path& file) const;
  // A document read with read_file and no longer needed: freed by the reading threads while a
  // folder loads (off this thread's path), else here.
  void done_with(Json&& doc) const;

  std::filesystem::path dir_;
  std::map<std::string, RawTemplate> raw_templates_;
  std::map<std::string, std::unique_ptr<Template>> templates_;
  std::map<std::string, std::pair<std::string, Json>> raw_scenes_;
  std::map<std::string, std::unique_ptr<SceneDef>> scenes_;
  std::map<std::string, Json> levels_;
  std::map<std::string, std::string> level_files_;
  std::map<std::string, PictureInfo> pictures_;
  std::map<std::string, ClipInfo> clips_;
  std::map<std::string, std::string> clip_files_;
  std::shared_ptr<SoundRecipeLibrary> sound_recipes_;
  std::map<std::string, std::shared_ptr<const Score>> scores_;
  std::map<std::string, std::unique_ptr<ArmatureDef>> armatures_;
  std::map<std::string, std::string> armature_files_;
  mutable std::vector<NameUse> uses_;  // names that fields pass on, checked by check_whole
  std::vector<std::string> scene_list_;
  LayerTable layers_;
  std::vector<ContentError>* collect_ = nullptr;
  FilesReadAhead* ahead_ = nullptr;  // while load() reads the folder
  // The folder's .json files by folder (its top folders and the sounds' own), while load() runs.
  const std::map<std::filesystem::path, std::vector<std::filesystem::path>>* listed_ = nullptr;
  mutable std::unique_ptr<World> scratch_;
};

// Builds object trees from compiled nodes into a world.
class ContentBuilder {
 public:
  // Builds the tree without waking it; fills ctx fixups. Used by instantiate and by checks.
  static Object* build(World& w, const TemplateNode& node, Object* parent, LoadContext& ctx, const std::string& path);
  static void apply_fields(Component& c, const ComponentSpec& spec, LoadContext& ctx);
  static void finish_building(Object* o);

 private:
  static Object* build_under(World& w, const TemplateNode& node, Object* parent, LoadContext& ctx,
                             const std::string& path, Object* base);
};

}  // namespace lb
