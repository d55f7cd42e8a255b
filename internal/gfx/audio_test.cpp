// Audio under SDL's dummy driver: a silent 44.1 kHz device that mixes in real time, so
// what the mixer produced can be watched through its post-mix hook.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gfx/gfx.h"

namespace {

void put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}

void put32(std::vector<unsigned char>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

// A mono 16-bit sine tone as a RIFF WAVE file.
std::vector<unsigned char> toneWav(int rate, double seconds, double hz) {
  int frames = static_cast<int>(rate * seconds);
  std::vector<unsigned char> b;
  for (char c : std::string("RIFF")) b.push_back(c);
  put32(b, 36 + frames * 2);
  for (char c : std::string("WAVEfmt ")) b.push_back(c);
  put32(b, 16);
  put16(b, 1);         // PCM
  put16(b, 1);         // channels
  put32(b, rate);      // sample rate
  put32(b, rate * 2);  // bytes per second
  put16(b, 2);         // block align
  put16(b, 16);        // bits per sample
  for (char c : std::string("data")) b.push_back(c);
  put32(b, frames * 2);
  for (int i = 0; i < frames; i++) {
    auto s = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate));
    put16(b, static_cast<uint16_t>(s));
  }
  return b;
}

std::vector<unsigned char> readTestData(const std::string& name) {
  const char* root = std::getenv("VORN_SOURCE_DIR");
  std::string dir = root != nullptr ? std::string(root) + "/internal/gfx"
                                    : std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/'));
  std::ifstream in(dir + "/testdata/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the mixer hands the device: frames mixed and frames that were not silent.
std::atomic<long> framesMixed{0};
std::atomic<long> loudFrames{0};

void watchMix(void*, Uint8* stream, int len) {
  auto* s = reinterpret_cast<const int16_t*>(stream);
  int frames = len / 4;
  long loud = 0;
  for (int i = 0; i < frames; i++) {
    if (std::abs(s[2 * i]) > 200 || std::abs(s[2 * i + 1]) > 200) loud++;
  }
  loudFrames += loud;
  framesMixed += frames;
}

// Waits (up to a generous limit) until the mixer has produced `frames` more frames.
void mixFrames(long frames) {
  long target = framesMixed + frames;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (framesMixed < target && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(framesMixed, target) << "the dummy device stopped mixing";
}

std::atomic<int> channelsFinished[64];

void countFinished(int channel) {
  if (channel >= 0 && channel < 64) channelsFinished[channel]++;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InitAudioDevice();
    ASSERT_TRUE(IsAudioDeviceReady());
    framesMixed = 0;
    loudFrames = 0;
    for (auto& c : channelsFinished) c = 0;
    Mix_SetPostMix(watchMix, nullptr);
    Mix_ChannelFinished(countFinished);
  }
  void TearDown() override {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    CloseAudioDevice();
    EXPECT_FALSE(IsAudioDeviceReady());
  }

  Sound soundOf(const std::vector<unsigned char>& bytes) {
    Wave w = LoadWaveFromMemory(".wav", bytes.data(), static_cast<int>(bytes.size()));
    Sound s = LoadSoundFromWave(w);
    UnloadWave(w);
    return s;
  }
};

TEST_F(AudioTest, WaveKeepsACopyOfTheFileWithItsHeaderFields) {
  auto bytes = toneWav(22050, 0.5, 440);
  Wave w = LoadWaveFromMemory(".WAV", bytes.data(), static_cast<int>(bytes.size()));
  ASSERT_NE(w.data, nullptr);
  EXPECT_NE(w.data, bytes.data());
  ASSERT_EQ(w.dataSize, static_cast<int>(bytes.size()));
  EXPECT_EQ(std::memcmp(w.data, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(w.frameCount, 11025u);
  EXPECT_EQ(w.sampleRate, 22050u);
  EXPECT_EQ(w.sampleSize, 16u);
  EXPECT_EQ(w.channels, 1u);

  // The sound is converted to the device's 44.1 kHz stereo and starts at full volume.
  Sound s = LoadSoundFromWave(w);
  UnloadWave(w);
  ASSERT_NE(s.chunk, nullptr);
  EXPECT_NEAR(static_cast<double>(s.frameCount), 22050, 64);
  EXPECT_EQ(Mix_VolumeChunk(static_cast<Mix_Chunk*>(s.chunk), -1), MIX_MAX_VOLUME);
  UnloadSound(s);
}

// The clips stay loaded for the whole game: each holds the memory it plays from and little
// more, not the mixer's working room for the conversion to the device's format.
TEST_F(AudioTest, ASoundKeepsOnlyTheSamplesItPlays) {
  for (int rate : {22050, 44100, 11025}) {
    SCOPED_TRACE(rate);
    Sound s = soundOf(toneWav(rate, 0.5, 440));
    ASSERT_NE(s.chunk, nullptr);
    const auto* chunk = static_cast<const Mix_Chunk*>(s.chunk);
    EXPECT_LE(malloc_usable_size(chunk->abuf), size_t(chunk->alen) + 4096);
    UnloadSound(s);
  }
  // A clip of no samples is loaded and let go as any other (its buffer is not fitted to
  // nothing, which would free it under the mixer).
  Sound none = soundOf(toneWav(22050, 0.0, 440));
  if (none.chunk != nullptr) PlaySound(none);
  UnloadSound(none);
}

TEST_F(AudioTest, UnreadableWavesLoadNothing) {
  auto good = toneWav(22050, 0.1, 440);
  std::vector<unsigned char> noFormat(good);
  std::memcpy(noFormat.data() + 12, "junk", 4);  // the "fmt " chunk loses its name
  std::vector<unsigned char> overrun(good.begin(), good.begin() + 20);
  struct Case {
    const char* name;
    const char* type;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"wrong type", ".mp3", good},
      {"no type", nullptr, good},
      {"not RIFF", ".wav", std::vector<unsigned char>(64, 'x')},
      {"no format chunk", ".wav", noFormat},
      {"chunk longer than the file", ".wav", overrun},
      {"empty", ".wav", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Wave w = LoadWaveFromMemory(c.type, c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(w.data, nullptr);
    Sound s = LoadSoundFromWave(w);
    EXPECT_EQ(s.chunk, nullptr);
    PlaySound(s);
    SetSoundVolume(s, 1);
    UnloadSound(s);
    UnloadWave(w);
  }
}

TEST_F(AudioTest, SoundIsHeardAndPlayingItAgainRestartsItsOneVoice) {
  auto bytes = toneWav(22050, 2.0, 440);
  Sound a = soundOf(bytes);
  Sound b = soundOf(bytes);
  ASSERT_NE(a.chunk, nullptr);
  ASSERT_NE(b.chunk, nullptr);
  ASSERT_NE(a.channel, b.channel);

  PlaySound(a);
  EXPECT_EQ(Mix_Playing(a.channel), 1);
  mixFrames(4096);
  EXPECT_GT(loudFrames, 0) << "the tone never reached the mix";

  // Again while it plays: the running voice is cut and the sound starts over on its channel.
  PlaySound(a);
  EXPECT_EQ(channelsFinished[a.channel], 1);
  EXPECT_EQ(Mix_Playing(-1), 1);

  // A different sound overlaps.
  PlaySound(b);
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(channelsFinished[a.channel], 1);

  UnloadSound(a);
  EXPECT_EQ(Mix_Playing(-1), 1);
  UnloadSound(b);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, EachSoundGetsItsOwnChannelAndAFreedOneIsReused) {
  auto bytes = toneWav(22050, 0.05, 440);
  std::vector<Sound> sounds;
  for (int i = 0; i < 20; i++) sounds.push_back(soundOf(bytes));  // more than the mixer's 8
  for (size_t i = 0; i < sounds.size(); i++) {
    ASSERT_NE(sounds[i].chunk, nullptr);
    for (size_t j = 0; j < i; j++) ASSERT_NE(sounds[i].channel, sounds[j].channel);
  }
  EXPECT_GE(Mix_AllocateChannels(-1), 20);
  for (auto& s : sounds) PlaySound(s);
  EXPECT_EQ(Mix_Playing(-1), 20);

  int freed = sounds[3].channel;
  UnloadSound(sounds[3]);
  Sound again = soundOf(bytes);
  EXPECT_EQ(again.channel, freed);
  UnloadSound(again);
  for (size_t i = 0; i < sounds.size(); i++) {
    if (i != 3) UnloadSound(sounds[i]);
  }
}

TEST_F(AudioTest, VolumesAreLinearAndClamped) {
  auto bytes = toneWav(22050, 0.1, 440);
  Sound s = soundOf(bytes);
  auto mp3 = readTestData("tone.mp3");
  ASSERT_FALSE(mp3.empty());
  Music m = LoadMusicStreamFromMemory(".mp3", mp3.data(), static_cast<int>(mp3.size()));
  ASSERT_NE(m.music, nullptr);
  struct Case {
    float v;
    int want;
  } cases[] = {{1, 128}, {0.5f, 64}, {0.8f, 102}, {0.45f, 58}, {0, 0}, {-1, 0}, {2, 128}, {NAN, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(c.v);
    SetSoundVolume(s, c.v);
    EXPECT_EQ(Mix_VolumeChunk(static_cast<Mix_Chunk*>(s.chunk), -1), c.want);
    SetMusicVolume(m, c.v);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.want);
  }
  UnloadMusicStream(m);
  UnloadSound(s);
}

TEST_F(AudioTest, MusicFromMp3BytesPlaysAndLoops) {
  auto mp3 = readTestData("tone.mp3");
  ASSERT_FALSE(mp3.empty()) << "testdata/tone.mp3 is missing";
  Music m = LoadMusicStreamFromMemory(".mp3", mp3.data(), static_cast<int>(mp3.size()));
  ASSERT_NE(m.music, nullptr);
  EXPECT_TRUE(m.looping);
  double seconds = Mix_MusicDuration(static_cast<Mix_Music*>(m.music));
  EXPECT_NEAR(seconds, 0.4, 0.1);
  EXPECT_NEAR(m.frameCount, seconds * 44100, 1);

  SetMusicVolume(m, 1);
  PlayMusicStream(m);
  UpdateMusicStream(m);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Past the end of the track it goes on from the start.
  mixFrames(static_cast<long>(seconds * 44100 * 1.5));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_GT(loudFrames, static_cast<long>(seconds * 44100 * 0.5));
  UnloadMusicStream(m);
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  // Without looping it stops at its end.
  m = LoadMusicStreamFromMemory(".mp3", mp3.data(), static_cast<int>(mp3.size()));
  ASSERT_NE(m.music, nullptr);
  m.looping = false;
  PlayMusicStream(m);
  mixFrames(static_cast<long>(seconds * 44100 * 1.5) + 8192);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  UnloadMusicStream(m);
}

TEST_F(AudioTest, BadMusicLoadsNothingAndIgnoresEveryCall) {
  auto mp3 = readTestData("tone.mp3");
  std::vector<unsigned char> junk(512, 0x5a);
  Music cases[] = {
      LoadMusicStreamFromMemory(".mp3", junk.data(), static_cast<int>(junk.size())),
      LoadMusicStreamFromMemory(".ogg", mp3.data(), static_cast<int>(mp3.size())),
      LoadMusicStreamFromMemory(".mp3", nullptr, 0),
  };
  for (Music m : cases) {
    EXPECT_EQ(m.music, nullptr);
    PlayMusicStream(m);
    SetMusicVolume(m, 0.5f);
    UpdateMusicStream(m);
    UnloadMusicStream(m);
  }
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// A device that cannot open leaves the layer silent: nothing loads, every call is harmless.
TEST(AudioWithoutDevice, ReportsNotReadyAndDoesNothing) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before != nullptr ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  InitAudioDevice();
  EXPECT_FALSE(IsAudioDeviceReady());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio subsystem was left open";

  auto bytes = toneWav(22050, 0.1, 440);
  Wave w = LoadWaveFromMemory(".wav", bytes.data(), static_cast<int>(bytes.size()));
  EXPECT_EQ(w.data, nullptr);
  Sound s = LoadSoundFromWave(w);
  EXPECT_EQ(s.chunk, nullptr);
  PlaySound(s);
  SetSoundVolume(s, 0.5f);
  UnloadSound(s);
  UnloadWave(w);

  auto mp3 = readTestData("tone.mp3");
  Music m = LoadMusicStreamFromMemory(".mp3", mp3.data(), static_cast<int>(mp3.size()));
  EXPECT_EQ(m.music, nullptr);
  PlayMusicStream(m);
  SetMusicVolume(m, 0.5f);
  UpdateMusicStream(m);
  UnloadMusicStream(m);
  CloseAudioDevice();
  EXPECT_FALSE(IsAudioDeviceReady());

  if (before != nullptr) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
