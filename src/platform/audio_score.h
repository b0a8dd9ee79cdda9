#pragma once
// A piece of music written as a score in the content: a tempo, a key, and tracks of
// notes for General MIDI instruments, written bar by bar in a small text notation
// (see content/README.md). The piece loops at the end of its last bar.
#include <memory>
#include <string>
#include <vector>

#include "platform/content_check.h"

namespace lb {

struct ScoreNote {
  double start = 0;   // beats from the start of the piece
  double length = 1;  // beats it sounds (before the track's gate shortens it)
  int key = 60;       // MIDI key (60 = c4); a drum's key on a drum track
  int velocity = 90;  // 1..127
};

struct ScoreTrack {
  std::string name;
  int program = 0;    // General MIDI program 0..127 (ignored on a drum track)
  bool drums = false;
  int volume = 100;   // 0..127
  float pan = 0;      // -1 left .. 1 right
  int reverb = 40;    // 0..127
  float gate = 0.92f; // share of a note's length that it is held
  std::vector<ScoreNote> notes;  // in start order
};

struct Score {
  std::string name;    // the file's name without ".json"
  float tempo = 120;   // beats a minute
  int beats_per_bar = 4;
  int bars = 0;
  int tonic = 0;       // pitch class of the key, 0 = c
  std::string mode;    // major, minor, dorian, phrygian, lydian, mixolydian, harmonic_minor
  std::vector<ScoreTrack> tracks;

  double beats() const { return double(bars) * beats_per_bar; }
  double seconds() const { return beats() * 60.0 / tempo; }
  double beat_seconds() const { return 60.0 / tempo; }
  // Pitch classes of the key's scale.
  std::vector<int> scale() const;
};

// Reads a score file; every fault names the file, the track or pattern and the key (with
// the bar for a bar that does not add up). Null when anything was wrong.
std::shared_ptr<const Score> read_score(const Json& j, const std::string& file, const std::string& name,
                                        const Problems& problems);

// The drum names a drum track may use and the General MIDI keys they play.
int drum_key(const std::string& name);  // -1 when unknown

}  // namespace lb
