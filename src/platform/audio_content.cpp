// The sound side of the content: clips by name (each made from a recipe of its kind, a
// score, or a file), the library of kind recipes and the scores of the music.
#include <algorithm>
#include <functional>

#include "platform/audio_recipe.h"
#include "platform/audio_score.h"
#include "platform/content.h"

namespace lb {

namespace fs = std::filesystem;

namespace {

bool is_under(const fs::path& f, const fs::path& dir) {
  auto rel = f.lexically_relative(dir);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::vector<const ClipInfo*> Content::clips() const {
  std::vector<const ClipInfo*> out;
  for (auto& [name, c] : clips_) out.push_back(&c);
  return out;
}

void Content::add_sound_recipes_json(const std::string& file, const Json& j) {
  Problems pr = problems();
  if (!sound_recipes_) sound_recipes_ = std::make_shared<SoundRecipeLibrary>();
  sound_recipes_->add_file(file, j, pr);
  sound_recipes_->resolve(pr);
}

void Content::add_score_json(const std::string& file, const std::string& name, const Json& j) {
  Problems pr = problems();
  if (!sound_recipes_) sound_recipes_ = std::make_shared<SoundRecipeLibrary>();
  if (scores_.count(name)) {
    pr.add(ContentError(file, "", "", "a second score named '" + name + "'"));
    return;
  }
  if (auto s = read_score(j, file, name, pr)) scores_[name] = std::move(s);
}

void Content::load_sounds(const fs::path& dir, const Problems& p) {
  const fs::path recipes = dir / "recipes", scores = dir / "scores";
  if (!sound_recipes_) sound_recipes_ = std::make_shared<SoundRecipeLibrary>();
  // Every recipe file first: a recipe may extend one of any file.
  // Each document goes back to the reading threads to be freed once read, off this thread.
  const auto read = [&](const fs::path& f, const std::function<void(const Json&)>& add) {
    p.guard([&] {
      Json doc = read_file(f);
      add(doc);
      done_with(std::move(doc));
    });
  };
  for (auto& f : files_under(recipes)) read(f, [&](const Json& j) { sound_recipes_->add_file(f.string(), j, p); });
  sound_recipes_->resolve(p);
  for (auto& f : files_under(scores))
    read(f, [&](const Json& j) { add_score_json(f.string(), f.lexically_relative(scores).replace_extension().generic_string(), j); });
  for (auto& f : files_under(dir))
    if (!is_under(f, recipes) && !is_under(f, scores)) read(f, [&](const Json& j) { add_sounds_json(f.string(), j); });
}

void Content::add_sounds_json(const std::string& file, const Json& j) {
  if (!j.is_object()) throw ContentError(file, "", "", "expected an object of clips by name");
  Problems pr = problems();
  for (auto it = j.begin(); it != j.end(); ++it) {
    ClipInfo c;
    c.name = it.key();
    ObjectReader r(*it, file, c.name, pr, "expected a clip {\"length\", \"recipe\"} (or \"score\", or \"file\")");
    if (!r.ok()) continue;
    if (clips_.count(c.name)) {
      r.fail("", "clip defined twice (also in " + clip_files_[c.name] + ")");
      continue;
    }
    bool has_length = r.number("length", c.length, Need::optional, 0);
    if (has_length && c.length <= 0) r.fail("length", "expected a positive number");
    if (r.text("file", c.file) && !c.file.empty() && !dir_.empty() && !fs::is_regular_file(dir_ / "sounds" / c.file))
      r.fail("file", "no file '" + c.file + "' under sounds/");
    // Content built in code without recipes or scores (a test's few clips) leaves the names
    // unchecked and plays the default blip; a content folder always has its library.
    const bool checked = sound_recipes_ != nullptr;
    if (const Json* rec = r.get("recipe")) {
      if (rec->is_string()) {
        c.recipe = checked ? sound_recipes_->find(rec->get<std::string>()) : nullptr;
        if (!c.recipe && checked) r.fail("recipe", "no recipe named '" + rec->get<std::string>() + "' (the kinds are in sounds/recipes/)");
      } else if (rec->is_object()) {
        static const SoundRecipeLibrary none;
        c.recipe = (sound_recipes_ ? *sound_recipes_ : none).read_inline(*rec, file, c.name, "recipe", pr);
      } else {
        r.fail("recipe", "expected the name of a recipe, or a recipe of its own");
      }
      // A faulty recipe has been reported; the clip is not reported again as having none.
      if (!c.recipe && checked) c.recipe = std::make_shared<const SoundRecipe>(default_sound_recipe());
    }
    if (r.number("pitch", c.pitch, Need::optional, -36, 36) && !r.get("recipe"))
      r.fail("pitch", "a pitch moves a recipe: the clip has none");
    std::string score;
    if (r.text("score", score, Need::optional, true)) {
      auto s = scores_.find(score);
      if (s != scores_.end()) c.score = s->second;
      else if (checked) r.fail("score", "no score named '" + score + "' under sounds/scores/");
      if (r.get("recipe")) r.fail("recipe", "a clip is either music (a score) or an effect (a recipe)");
      if (has_length) r.fail("length", "a piece lasts as long as its score: leave the length out");
    }
    if (c.score) c.length = float(c.score->seconds());
    else if (c.recipe && !has_length) {
      if (c.recipe->repeat > 0 && c.recipe->repeat_envelope) r.fail("length", "a recipe that repeats its envelope needs the clip's length");
      else c.length = c.recipe->envelope_length();
    }
    r.finish();
    clip_files_[c.name] = file;
    clips_[c.name] = std::move(c);
  }
}

void Content::check_sounds(const Problems& p) const {
  for (auto& [name, c] : clips_)
    if (!c.recipe && !c.score && c.file.empty())
      p.add(ContentError(clip_files_.at(name), name, "recipe",
                         "missing: every clip names the recipe of its kind (sounds/recipes/), or has a score or a file"));
}

}  // namespace lb
