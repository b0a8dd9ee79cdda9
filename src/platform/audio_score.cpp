/*
 * Turns a score's JSON into timed notes, or into faults when anything in it is wrong. read_score
 * reads the header values and the pattern names, then takes the tracks in order. Each text a track
 * holds or plays goes through parse_notes, which counts beats from that text's own start;
 * read_score then shifts the notes to their place in the track. The first track sets the length
 * that the others must match. Faults gather in one local list, and a score comes back only if it
 * is empty at the end.
 */
#include "platform/audio_score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <functional>
#include <sstream>

namespace lb {

namespace {

struct Drum {
  const char* name;
  int key;
};
// Names are matched whole, after parse_notes has split a token at '+' and ':' and stripped
// trailing '!', '?' and '~'. A new name must avoid these characters and spaces, and can't be a
// lone "r", which is a rest.
const Drum kDrums[] = {{"kick", 36},     {"kick2", 35},    {"snare", 38},   {"snare2", 40},   {"rim", 37},
                       {"clap", 39},     {"hat", 42},      {"pedalhat", 44}, {"openhat", 46}, {"tom1", 50},
                       {"tom2", 47},     {"tom3", 43},     {"crash", 49},   {"ride", 51},     {"bell", 53},
                       {"tambourine", 54}, {"cowbell", 56}, {"shaker", 70}, {"woodblock", 76}, {"triangle", 81},
                       {"bongo", 60},    {"conga", 63},    {"timbale", 65}, {"gong", 52}};

struct Mode {
  const char* name;
  int steps[7];
};
// Steps are semitones above the tonic. read_score accepts just the modes listed here and
// Score::scale() looks them up again, so a new row serves both.
const Mode kModes[] = {{"major", {0, 2, 4, 5, 7, 9, 11}},    {"minor", {0, 2, 3, 5, 7, 8, 10}},
                       {"dorian", {0, 2, 3, 5, 7, 9, 10}},   {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
                       {"lydian", {0, 2, 4, 6, 7, 9, 11}},   {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
                       {"harmonic_minor", {0, 2, 3, 5, 7, 8, 11}}};

// c d e f g a b as pitch classes.
int letter_class(char c) {
  static const int pcs[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  return (c >= 'a' && c <= 'g') ? pcs[c - 'a'] : -1;
}

// "c4", "f#5", "bb3" (a letter, an optional # or b, an octave from -1 to 9). -1 on a fault.
int parse_pitch(const std::string& s) {
  if (s.empty()) return -1;
  int pc = letter_class(s[0]);
  if (pc < 0) return -1;
  size_t i = 1;
  // 'b' is both a note and a flat sign, so the second character counts as an accidental only when
  // an octave follows it: "bb3" is 11 - 1 = 10, then (3 + 1) * 12 + 10 = 58.
  if (i < s.size() && (s[i] == '#' || s[i] == 'b') && i + 1 < s.size() && ((s[i + 1] >= '0' && s[i + 1] <= '9') || s[i + 1] == '-')) {
    pc += s[i] == '#' ? 1 : -1;
    ++i;
  }
  std::string oct = s.substr(i);
  if (oct.empty() || oct.size() > 2) return -1;
  int o = 0;
  if (oct == "-1") o = -1;
  else if (oct.size() == 1 && oct[0] >= '0' && oct[0] <= '9') o = oct[0] - '0';
  else return -1;
  // An accidental may carry pc to -1 or 12, which lands in the neighbouring octave: "cb4" is 5 *
  // 12 - 1 = 59, the same key as b3. "g9" gives 127, the highest key, and "g#9" is refused.
  int key = (o + 1) * 12 + pc;
  return (key < 0 || key > 127) ? -1 : key;
}

// "1", "1/2", "3/2", "0.75": beats. <= 0 on a fault.
double parse_beats(const std::string& s) {
  if (s.empty() || s.size() > 12) return -1;
  size_t slash = s.find('/');
  // std::stod throws on text with no digits, so empty text and a lone point are turned away before
  // the call. A minus sign fails the digit test, as does the second slash in "1/2/3".
  auto number = [](const std::string& t) -> double {
    if (t.empty()) return -1;
    for (char c : t)
      if ((c < '0' || c > '9') && c != '.') return -1;
    if (std::count(t.begin(), t.end(), '.') > 1 || t == ".") return -1;
    return std::stod(t);
  };
  if (slash == std::string::npos) return number(s);
  double a = number(s.substr(0, slash)), b = number(s.substr(slash + 1));
  if (a <= 0 || b <= 0) return -1;
  return a / b;
}

struct Parsed {
  std::vector<ScoreNote> notes;
  double beats = 0;
};

// One text of notes (a pattern or a track's own), bar by bar. Faults go to `fail` with the bar.
bool parse_notes(const std::string& text, bool drums, int beats_per_bar, int velocity, Parsed& out,
                 const std::function<void(const std::string&)>& fail) {
  std::istringstream in(text);
  std::string tok;
  // last_len carries over from token to token and across bar lines, so a note without a length
  // repeats the one before: in "c4:1/2 d4" both last half a beat. It is 1 at the start of each
  // text.
  double t = 0, bar_start = 0, last_len = 1;
  int bar = 1;
  bool ok = true;
  // Notes tied over from the token before: key -> index in out.notes.
  std::map<int, size_t> tied;
  // An empty bar is a fault when a '|' closes it, but not at the end of the text, so a final '|'
  // is optional.
  auto end_bar = [&](bool explicit_line) {
    double held = t - bar_start;
    if (std::fabs(held - beats_per_bar) > 1e-6 && (explicit_line || held > 1e-9)) {
      std::ostringstream m;
      m << "bar " << bar << " holds " << held << " beats, not " << beats_per_bar;
      fail(m.str());
      ok = false;
      t = bar_start + beats_per_bar;  // the next bars are read in their own places
    }
    bar_start = t;
    ++bar;
  };
  while (in >> tok) {
    if (tok == "|") {
      end_bar(true);
      continue;
    }
    std::string body = tok;
    int vel = velocity;
    bool tie = false;
    // Marks follow the length, as in "c4:1/2!~", in any order, and may repeat. From a velocity of
    // 90, '!' gives 115 and '!!' stops at 127.
    while (!body.empty() && (body.back() == '!' || body.back() == '?' || body.back() == '~')) {
      if (body.back() == '!') vel = std::min(127, vel + 25);
      else if (body.back() == '?') vel = std::max(1, vel - 25);
      else tie = true;
      body.pop_back();
    }
    size_t colon = body.find(':');
    std::string pitches = body.substr(0, colon);
    double len = last_len;
    if (colon != std::string::npos) {
      len = parse_beats(body.substr(colon + 1));
      if (len <= 0) {
        fail("bar " + std::to_string(bar) + ": '" + tok + "' has no length in beats (write e.g. c4:1/2)");
        ok = false;
        continue;
      }
    }
    last_len = len;
    // Ties reach just one token ahead: this map replaces the old one below, so a rest or another
    // pitch in between ends the tie. A '|' leaves the map alone, so "c4~ | c4" is one note across
    // the bar line. Indices are kept because out.notes may move its storage as it grows.
    std::map<int, size_t> next_tied;
    if (pitches != "r") {
      // Split at '+' (an empty last part names nothing); a stream for each chord cost more than its notes.
      std::string p;
      for (size_t from = 0; from < pitches.size();) {
        const size_t plus = std::min(pitches.find('+', from), pitches.size());
        p.assign(pitches, from, plus - from);
        from = plus + 1;
        int key = drums ? drum_key(p) : parse_pitch(p);
        if (key < 0) {
          fail("bar " + std::to_string(bar) + ": '" + p + "' is " +
               (drums ? "no drum (kick, snare, hat, openhat, crash, ride, tom1, ...)" : "no note (write e.g. c4, f#5, bb3, or r for a rest)"));
          ok = false;
          continue;
        }
        // The note keeps its first start and velocity: "c4:1~ c4:1/2!" is one note of 1.5 beats,
        // and the '!' has no effect on it.
        if (auto it = tied.find(key); it != tied.end()) {
          out.notes[it->second].length += len;  // held on, not struck again
          if (tie) next_tied[key] = it->second;
          continue;
        }
        out.notes.push_back(ScoreNote{t, len, key, vel});
        if (tie) next_tied[key] = out.notes.size() - 1;
      }
    }
    tied = std::move(next_tied);
    t += len;
    // Checked after each token, so reading stops at the first one past the bar's end, and
    // out.beats stays 0. A short bar is only reported, and reading goes on. The margin lets
    // fractions such as twelve times 1/3 add up to 4.
    if (t - bar_start > beats_per_bar + 1e-6) {
      std::ostringstream m;
      m << "bar " << bar << " holds more than " << beats_per_bar << " beats (a missing | ?)";
      fail(m.str());
      ok = false;
      return false;
    }
  }
  if (t - bar_start > 1e-9) end_bar(false);
  out.beats = t;
  return ok;
}

}  // namespace

int drum_key(const std::string& name) {
  for (auto& d : kDrums)
    if (name == d.name) return d.key;
  return -1;
}

std::vector<int> Score::scale() const {
  for (auto& m : kModes)
    if (mode == m.name) {
      std::vector<int> s;
      for (int st : m.steps) s.push_back((tonic + st) % 12);
      return s;
    }
  return {};
}

std::shared_ptr<const Score> read_score(const Json& j, const std::string& file, const std::string& name,
                                        const Problems& problems) {
  auto score = std::make_shared<Score>();
  score->name = name;
  bool ok = true;
  std::vector<ContentError> found;
  // Faults collect here first, not straight in the caller's problems: the size of this list tells
  // whether a pattern added faults and whether the score is good.
  Problems mine(&found);
  ObjectReader r(j, file, "", mine, "expected a score {\"tempo\", \"key\", \"tracks\", ...}");
  if (!r.ok()) {
    problems.add(found.front());
    return nullptr;
  }
  r.get("about");
  r.number("tempo", score->tempo, Need::required, 30, 300);
  r.integer("beats_per_bar", score->beats_per_bar, Need::optional, 1, 16);
  std::string key;
  if (r.text("key", key, Need::required)) {
    std::istringstream ks(key);
    std::string tonic, mode;
    ks >> tonic >> mode;
    int pc = tonic.empty() ? -1 : letter_class(tonic[0]);
    if (pc >= 0 && tonic.size() == 2 && (tonic[1] == '#' || tonic[1] == 'b')) pc += tonic[1] == '#' ? 1 : -1;
    else if (tonic.size() != 1) pc = -1;
    bool known_mode = std::any_of(std::begin(kModes), std::end(kModes), [&](const Mode& m) { return mode == m.name; });
    std::string rest;
    if (pc < 0 || !known_mode || (ks >> rest)) {
      r.fail("key", "expected a tonic and a mode, e.g. \"g major\", \"d minor\", \"e phrygian\"");
    } else {
      score->tonic = (pc + 12) % 12;
      score->mode = mode;
    }
  }
  std::map<std::string, Parsed> patterns;
  if (const Json* pj = r.get("patterns")) {
    if (!pj->is_object()) r.fail("patterns", "expected an object of note texts by name");
    else
      for (auto it = pj->begin(); it != pj->end(); ++it) {
        if (!it->is_string()) {
          r.fail("patterns." + it.key(), "expected a text of notes");
          continue;
        }
        // A pattern is read when a track plays it: its notes are drums or pitches by the track.
        patterns[it.key()];
      }
  }
  double piece_beats = -1;
  std::string first_track;
  r.list(
      "tracks",
      [&](size_t i, const Json& tj) {
        std::string at = "tracks[" + std::to_string(i) + "]";
        ScoreTrack tr;
        ObjectReader t(tj, file, at, mine, "expected a track {\"name\", \"program\", \"notes\" or \"play\"}");
        if (!t.ok()) return;
        t.text("name", tr.name, Need::required, true);
        if (!tr.name.empty()) at = "track '" + tr.name + "'";
        ObjectReader tn(tj, file, at, mine);
        tn.get("name");
        tn.boolean("drums", tr.drums);
        tn.integer("program", tr.program, tr.drums ? Need::optional : Need::required, 0, 127);
        tn.integer("volume", tr.volume, Need::optional, 0, 127);
        tn.number("pan", tr.pan, Need::optional, -1, 1);
        tn.integer("reverb", tr.reverb, Need::optional, 0, 127);
        tn.number("gate", tr.gate, Need::optional, 0.1f, 1);
        int velocity = 90;
        tn.integer("velocity", velocity, Need::optional, 1, 127);
        const Json* notes = tn.get("notes");
        const Json* play = tn.get("play");
        double beats = 0;
        // Appends one text at the track's current end: with 8 beats in place, a note at beat 1 of
        // the text starts at 9. Each call parses afresh, so neither a tie nor the last length
        // passes from one pattern or repeat to the next.
        auto add = [&](const std::string& text, const std::string& key) {
          Parsed p;
          parse_notes(text, tr.drums, score->beats_per_bar, velocity, p,
                      [&](const std::string& why) { tn.fail(key, why); });
          for (ScoreNote n : p.notes) {
            n.start += beats;
            tr.notes.push_back(n);
          }
          beats += p.beats;
        };
        if ((notes != nullptr) == (play != nullptr)) {
          tn.fail("notes", "expected either \"notes\" (a text of notes) or \"play\" (a list of patterns)");
        } else if (notes) {
          if (!notes->is_string()) tn.fail("notes", "expected a text of notes");
          else add(notes->get<std::string>(), "notes");
        } else if (!play->is_array() || play->empty()) {
          tn.fail("play", "expected a list of pattern names (\"A\", or \"A*4\" four times)");
        } else {
          for (size_t k = 0; k < play->size(); ++k) {
            std::string key = "play[" + std::to_string(k) + "]";
            const Json& e = (*play)[k];
            if (!e.is_string()) {
              tn.fail(key, "expected a pattern name");
              continue;
            }
            std::string pn = e.get<std::string>();
            int times = 1;
            if (size_t star = pn.find('*'); star != std::string::npos) {
              std::string n = pn.substr(star + 1);
              pn = pn.substr(0, star);
              // At most two digits reach std::stoi, so it can't throw; "A*", "A*0" and "A*100" all
              // become 0 and are refused below.
              times = (n.size() >= 1 && n.size() <= 2 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) ? std::stoi(n) : 0;
              if (times < 1) {
                tn.fail(key, "expected a pattern name with a count from 1 to 99 (\"A*4\")");
                continue;
              }
            }
            auto pit = patterns.find(pn);
            if (pit == patterns.end()) {
              tn.fail(key, "no pattern named '" + pn + "'");
              continue;
            }
            // patterns holds just the names whose value is a string, so after the lookup above the
            // key is there and get_ref finds the type it asks for.
            const std::string& text = (*j.find("patterns"))[pn].get_ref<const std::string&>();
            for (int n = 0; n < times; ++n) {
              size_t before = found.size();
              add(text, key + " (pattern '" + pn + "')");
              if (found.size() != before) break;  // one report of a broken pattern per use
            }
          }
        }
        tn.finish();
        std::sort(tr.notes.begin(), tr.notes.end(), [](const ScoreNote& a, const ScoreNote& b) {
          return a.start != b.start ? a.start < b.start : a.key < b.key;
        });
        if (piece_beats < 0) {
          piece_beats = beats;
          first_track = tr.name;
        } else if (std::fabs(beats - piece_beats) > 1e-6) {
          std::ostringstream m;
          m << "lasts " << beats << " beats, but track '" << first_track << "' lasts " << piece_beats
            << ": every track plays the whole piece";
          tn.fail(notes ? "notes" : "play", m.str());
        }
        score->tracks.push_back(std::move(tr));
      },
      Need::required);
  r.finish();
  // These checks wait for a score without faults, so a track that failed to read brings no second
  // complaint here. The limits match MIDI's 16 channels, one of which General MIDI keeps for
  // drums.
  if (found.empty()) {
    if (score->tracks.empty() || score->tracks.size() > 16) r.fail("tracks", "expected 1 to 16 tracks");
    else if (std::count_if(score->tracks.begin(), score->tracks.end(), [](const ScoreTrack& t) { return !t.drums; }) > 15)
      r.fail("tracks", "at most 15 tracks of instruments besides the drums");
    else if (piece_beats <= 0) r.fail("tracks", "the piece has no bars");
  }
  for (auto& e : found) problems.add(e);
  ok = found.empty();
  if (!ok) return nullptr;
  // Each bar was checked to within 1e-6 beats, so the quotient is whole but for rounding error;
  // lround keeps 7.9999999 from being cut to 7.
  score->bars = int(std::lround(piece_beats / score->beats_per_bar));
  return score;
}

}  // namespace lb
