#pragma once
// `lanebattle sounds --render DIR`: every clip of the content as a WAV file.
#include <filesystem>
#include <string>
#include <vector>

namespace lb::app {

struct SoundsOptions {
  std::filesystem::path content_dir;
  std::filesystem::path render_dir;
  std::vector<std::string> clips;  // only these (default: every clip)
};

// Writes <clip name>.wav for each effect (mono) and each piece (stereo, one pass of its loop
// with the tail laid over its start, so a player that loops the file loops the music). The
// exit code: content errors as check-content reports them, 1 when a file can't be written.
int render_sounds(const SoundsOptions& o);

}  // namespace lb::app
