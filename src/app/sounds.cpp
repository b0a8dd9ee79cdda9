/*
 * Writes the chosen clips, or the whole list when none is named, into a folder, one file per clip.
 * Each clip takes the first source it has: a recorded file is copied, a score is synthesised as
 * stereo, and otherwise a recipe is rendered as mono. The first failure ends the run with an exit
 * code, leaving files already written in place.
 */
#include "app/sounds.h"

#include <cstdio>
#include <fstream>

#include "app/cli.h"
#include "platform/audio_music.h"
#include "platform/audio_recipe.h"
#include "platform/audio_wav.h"
#include "platform/content.h"

namespace lb::app {

namespace fs = std::filesystem;

int render_sounds(const SoundsOptions& o) {
  std::shared_ptr<Content> content;
  try {
    content = Content::load(o.content_dir);
  } catch (const ContentError& e) {
    for (auto& m : e.all()) std::fprintf(stderr, "lanebattle: %s\n", m.c_str());
    return kExitContent;
  }
  std::vector<const ClipInfo*> clips;
  // Names are resolved before any output, so a misspelt one leaves the folder untouched.
  for (auto& name : o.clips) {
    const ClipInfo* c = content->find_clip(name);
    if (!c) {
      std::fprintf(stderr, "lanebattle: no clip named '%s'\n", name.c_str());
      return kExitContent;
    }
    clips.push_back(c);
  }
  if (o.clips.empty()) clips = content->clips();
  std::error_code ec;
  fs::create_directories(o.render_dir, ec);
  // The folder itself is tested rather than the call's result, since create_directories also
  // returns false when it already exists.
  if (!fs::is_directory(o.render_dir, ec)) {
    std::fprintf(stderr, "lanebattle: cannot make the folder %s\n", o.render_dir.c_str());
    return kExitFailed;
  }
  constexpr int kRate = 44100;
  MusicSynth synth;
  int effects = 0, pieces = 0, files = 0;
  bool own_synth = false;
  for (const ClipInfo* c : clips) {
    fs::path out = o.render_dir / (c->name + ".wav");
    bool ok = true;
    if (!c->file.empty()) {
      // A recorded clip is written as it is (under its own extension).
      out.replace_extension(fs::path(c->file).extension());
      ok = fs::copy_file(content->dir() / "sounds" / c->file, out, fs::copy_options::overwrite_existing, ec);
      ++files;
    } else if (c->score) {
      MusicPcm pcm;
      synth.render(*c->score, pcm, kRate);
      // One piece on the own synthesiser is enough to mark the whole summary.
      own_synth = own_synth || pcm.own_synth;
      ok = write_wav(out, pcm.looped(), 2, kRate);
      ++pieces;
    } else {
      std::vector<float> s = render_sound(c->recipe ? *c->recipe : default_sound_recipe(), c->length, c->pitch, kRate);
      ok = write_wav(out, to_pcm16(s), 1, kRate);
      ++effects;
    }
    if (!ok) {
      std::fprintf(stderr, "lanebattle: cannot write %s\n", out.c_str());
      return kExitFailed;
    }
  }
  // The temporary string behind c_str() lives until the printf statement ends.
  std::printf("wrote %d effect(s) and %d piece(s)%s to %s%s\n", effects, pieces,
              files ? (" and " + std::to_string(files) + " recorded clip(s)").c_str() : "", o.render_dir.c_str(),
              own_synth ? " (music on the game's own synthesiser)" : "");
  return kExitOk;
}

}  // namespace lb::app
