// The SDL_mixer backend (on SDL's dummy audio driver under CTest) and its stand-in tones.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/desktop/audio_sdl.h"
#include "platform/content.h"

namespace lb::desktop {
namespace {

// Upward zero crossings per second: the fundamental of every stand-in waveform.
double pitch_of(const std::vector<int16_t>& s, int rate) {
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings / (double(s.size()) / rate);
}

TEST(Tone, MadeFromTheNameWithinTheRangeAndWithoutClicks) {
  std::set<std::vector<int16_t>> distinct;
  for (const char* name : {"音效_点击", "音效_种植", "音效_爆炸", "音效_啃食", "音效_豌豆"}) {
    SCOPED_TRACE(name);
    std::vector<int16_t> s = SdlAudio::synthesize(name, 0.3f, 44100);
    ASSERT_EQ(s.size(), size_t(0.3 * 44100));
    EXPECT_EQ(s, SdlAudio::synthesize(name, 0.3f, 44100));  // the same every time
    distinct.insert(s);
    double f = pitch_of(s, 44100);
    EXPECT_GE(f, 290);
    EXPECT_LE(f, 910);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 3000);
    // Soft edges: the first and last milliseconds are near silence.
    for (size_t i = 0; i < 20; ++i) EXPECT_LT(std::abs(int(s[i])), peak / 4) << i;
    EXPECT_LT(std::abs(int(s.back())), 200);
  }
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_TRUE(SdlAudio::synthesize("x", 0, 44100).empty());
  EXPECT_EQ(SdlAudio::synthesize("音乐_主题", 4.0f, 22050).size(), size_t(4 * 22050));
}

// A tiny 16-bit mono WAV, so a clip with a file loads it instead of making a tone.
std::filesystem::path write_wav(const std::filesystem::path& dir, const std::string& name) {
  std::filesystem::create_directories(dir);
  std::filesystem::path p = dir / name;
  std::vector<int16_t> samples(22050);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(8000 * std::sin(i * 0.05));
  auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream f(p, std::ios::binary);
  uint32_t bytes = uint32_t(samples.size() * 2);
  f.write("RIFF", 4);
  u32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  u16(f, 1);
  u16(f, 1);
  u32(f, 22050);
  u32(f, 44100);
  u16(f, 2);
  u16(f, 16);
  f.write("data", 4);
  u32(f, bytes);
  f.write(reinterpret_cast<const char*>(samples.data()), bytes);
  return p;
}

TEST(SdlAudio, PlaysManyVoicesAndStaleVoicesTouchNothing) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // CTest sets it too; this covers a bare run
  SdlAudio audio(std::filesystem::temp_directory_path());
  ASSERT_TRUE(audio.ok()) << "needs SDL_AUDIODRIVER=dummy or a sound device";
  ClipInfo clip{"音效_测试", 3.0f, ""};
  std::set<int> voices, channels;
  for (int i = 0; i < 100; ++i) {
    int v = audio.play(clip, 0.5f, false);
    if (v < 0) break;  // every channel busy
    voices.insert(v);
    channels.insert(audio.channel_of(v));
  }
  // The game lets a clip sound up to 8 times with other clips at once: plenty of channels.
  EXPECT_GE(voices.size(), 32u);
  EXPECT_EQ(channels.size(), voices.size());
  for (int v : voices) EXPECT_TRUE(audio.is_playing(v));

  int first = *voices.begin();
  int channel = audio.channel_of(first);
  audio.stop(first);
  EXPECT_FALSE(audio.is_playing(first));
  int again = audio.play(clip, 1.0f, true);
  ASSERT_GE(again, 0);
  ASSERT_EQ(audio.channel_of(again), channel);  // the only free channel
  audio.stop(first);  // stale: must not touch the new sound on that channel
  audio.pause(first, true);
  EXPECT_TRUE(audio.is_playing(again));
  EXPECT_FALSE(Mix_Paused(channel));
  audio.pause(again, true);
  EXPECT_TRUE(Mix_Paused(channel));
  audio.set_volume(again, 0.25f);
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
  audio.stop(again);
  EXPECT_FALSE(audio.is_playing(again));
}

TEST(SdlAudio, ClipsWithFilesLoadThemAndMissingFilesFallBackToATone) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lb_desktop_sounds_" + std::to_string(getpid()));
  write_wav(dir, "点击.wav");
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlAudio audio(dir);
  ASSERT_TRUE(audio.ok());
  EXPECT_GE(audio.play(ClipInfo{"音效_文件", 0.5f, "点击.wav"}, 1.0f, false), 0);
  EXPECT_GE(audio.play(ClipInfo{"音效_缺失", 0.5f, "没有.wav"}, 1.0f, false), 0);
  std::filesystem::remove_all(dir);
}

TEST(SdlAudio, WithoutADeviceItStaysSilent) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);
  SdlAudio audio(std::filesystem::temp_directory_path());
  EXPECT_FALSE(audio.ok());
  int v = audio.play(ClipInfo{"音效_测试", 0.5f, ""}, 1.0f, false);
  EXPECT_EQ(v, -1);
  audio.stop(v);
  audio.pause(v, true);
  audio.set_volume(v, 1);
  EXPECT_FALSE(audio.is_playing(v));
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
}  // namespace lb::desktop
