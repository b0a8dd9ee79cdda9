#pragma once
// Writing 16-bit PCM WAV files (the rendered effects and pieces, for listening and tests).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace lb {

// Interleaved samples of `channels` channels; false when the file cannot be written.
bool write_wav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels, int rate);
// Mono samples in [-1, 1], clamped.
std::vector<int16_t> to_pcm16(const std::vector<float>& samples);

}  // namespace lb
