// The SDL_mixer backend (on SDL's dummy audio driver under CTest): effects on channels, music
// through the music hook.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/desktop/audio_sdl.h"
#include "platform/audio_recipe.h"
#include "platform/audio_score.h"
#include "platform/content.h"

namespace lb::desktop {
namespace {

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

TEST(SdlAudio, ClipsWithFilesLoadThemAndMissingFilesFallBackToTheirRecipe) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lb_desktop_sounds_" + std::to_string(getpid()));
  write_wav(dir, "点击.wav");
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlAudio audio(dir);
  ASSERT_TRUE(audio.ok());
  EXPECT_GE(audio.play(ClipInfo{"音效_文件", 0.5f, "点击.wav"}, 1.0f, false), 0);
  EXPECT_GE(audio.play(ClipInfo{"音效_缺失", 0.5f, "没有.wav"}, 1.0f, false), 0);
  std::filesystem::remove_all(dir);
}

// Waits (on the clock: the worker renders in real time) until the playing piece is whole.
bool wait_rendered(const SdlAudio& audio) {
  for (int i = 0; i < 600 && !audio.music_rendered(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return audio.music_rendered();
}

// Peak of one buffer of the music as the audio thread would mix it (the device's format).
int music_peak(SdlAudio& audio) {
  std::vector<int16_t> buf(2048, 0);
  audio.mix_music(reinterpret_cast<uint8_t*>(buf.data()), int(buf.size() * sizeof(int16_t)));
  int peak = 0;
  for (int16_t v : buf) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

TEST(SdlAudio, EffectsPlayTheirRecipeAndMusicStreamsFromItsScore) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlAudio audio(std::filesystem::temp_directory_path());
  ASSERT_TRUE(audio.ok());
  auto pop = std::make_shared<SoundRecipe>();
  ClipInfo effect{"音效_配方", 0.2f, "", pop, 2, nullptr};
  EXPECT_GE(audio.play(effect, 1.0f, false), 0);

  std::vector<ContentError> found;
  auto score = read_score(Json::parse(R"({"tempo": 240, "key": "c major", "tracks": [
      {"name": "keys", "program": 0, "notes": "c4+e4+g4:4 | c4+f4+a4:4 |"}]})"), "tune.json", "tune", Problems(&found));
  ASSERT_TRUE(score);
  ClipInfo piece{"音乐_测试", float(score->seconds()), "", nullptr, 0, score};
  int music = audio.play(piece, 1.0f, true);
  ASSERT_GE(music, 0);
  EXPECT_TRUE(SdlAudio::is_music_voice(music));
  EXPECT_EQ(audio.channel_of(music), -1);
  EXPECT_TRUE(audio.is_playing(music));
  ASSERT_TRUE(wait_rendered(audio));
  EXPECT_GT(music_peak(audio), 300);
  audio.pause(music, true);
  EXPECT_EQ(music_peak(audio), 0);
  audio.pause(music, false);
  audio.set_volume(music, 0);
  EXPECT_EQ(music_peak(audio), 0);
  audio.set_volume(music, 1);
  // A second piece takes the first one's place; the stale voice touches nothing.
  int next = audio.play(piece, 1.0f, true);
  EXPECT_FALSE(audio.is_playing(music));
  audio.stop(music);
  EXPECT_TRUE(audio.is_playing(next));
  ASSERT_TRUE(wait_rendered(audio));  // kept from the first play
  EXPECT_GT(music_peak(audio), 300);
  audio.stop(next);
  EXPECT_FALSE(audio.is_playing(next));
  EXPECT_EQ(music_peak(audio), 0);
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
