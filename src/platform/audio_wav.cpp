/*
 * Writes samples as a PCM WAV file with a fixed 44-byte header, and converts float samples to the
 * 16-bit form that it takes.
 */
#include "platform/audio_wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace lb {

bool write_wav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels, int rate) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  // Shifts put the low byte first, as WAV needs, whatever the host's byte order.
  auto u32 = [&](uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    f.write(reinterpret_cast<const char*>(b), 4);
  };
  auto u16 = [&](uint16_t v) {
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    f.write(reinterpret_cast<const char*>(b), 2);
  };
  uint32_t bytes = uint32_t(samples.size() * 2);
  f.write("RIFF", 4);
  // Counts everything after this field: 36 header bytes plus the data, so 100 samples give 36 +
  // 200 = 236.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate) * uint32_t(channels) * 2);
  u16(uint16_t(channels * 2));
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (int16_t s : samples) u16(uint16_t(s));
  return bool(f);
}

std::vector<int16_t> to_pcm16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace lb
