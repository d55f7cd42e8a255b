// The audio player on SDL's dummy driver: a silent device that mixes in real time, so which
// clips play and at what volume can be read back from the mixer.
#include "audio_player.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/sound_map.h"
#include "temp_home.h"

namespace vorn::native {
namespace {

using testing::ScopedEnv;

// The mixer channels of a cue's clips that are playing now.
std::vector<int> playingChannels(const audioPlayer& a, const std::string& cue) {
  // Counts only clips whose channel is non-negative and still reported playing by the mixer.
  std::vector<int> out;
  auto it = a.sounds.find(cue);
  if (it == a.sounds.end()) return out;
  for (const Sound& s : it->second)
    if (s.channel >= 0 && Mix_Playing(s.channel) != 0) out.push_back(s.channel);
  return out;
}

// A channel of -1 asks the mixer how many channels are playing in all.
int anyPlaying() { return Mix_Playing(-1); }

// Maps 0..1 onto the mixer's 0..MIX_MAX_VOLUME scale, rounding: 0.8 gives 102 and 0.45 gives 58.
int mixerVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

class AudioPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first two values come back as music 0.45 and effects 0.8 in the checks below.
    a = newAudioPlayer(settings{45, 80, 100});
    ASSERT_TRUE(a.ready) << "the dummy audio driver did not open";
  }
  void TearDown() override { a.unload(); }

  // Set when the fixture is constructed, before SetUp opens the device.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  audioPlayer a;
};

TEST_F(AudioPlayer, LoadsEveryClipOfTheSoundMapAndStartsTheMusic) {
  const game::soundMap& manifest = game::SoundManifest();
  ASSERT_FALSE(manifest.empty());
  EXPECT_EQ(a.sounds.size(), manifest.size());
  for (const auto& [cue, files] : manifest) {
    auto it = a.sounds.find(cue);
    ASSERT_NE(it, a.sounds.end()) << cue;
    EXPECT_EQ(it->second.size(), files.size()) << cue;
    for (const Sound& s : it->second) {
      ASSERT_NE(s.chunk, nullptr) << cue;
      EXPECT_EQ(Mix_VolumeChunk(static_cast<Mix_Chunk*>(s.chunk), -1), mixerVolume(0.8f)) << cue;
    }
  }
  EXPECT_EQ(a.sounds.at("footstep").size(), 8u);
  EXPECT_FLOAT_EQ(a.musicVol, 0.45f);
  EXPECT_FLOAT_EQ(a.sfxVol, 0.8f);
  ASSERT_TRUE(a.hasMusic);
  EXPECT_TRUE(a.music.looping);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_VolumeMusic(-1), mixerVolume(0.45f));
  // Only the music runs at start; no effect has played yet.
  EXPECT_EQ(anyPlaying(), 0);
}

TEST_F(AudioPlayer, FootstepsPlayAtMostOncePerGap) {
  struct Step {
    double at;
    bool plays;
  };
  // The clock starts at 0, so a footstep in the first 0.26 s is also thinned out.
  const Step steps[] = {{0.1, false}, {1.0, true},  {1.1, false}, {1.2599, false},
                        {1.26, true}, {1.3, false}, {2.0, true}};
  for (const Step& s : steps) {
    // Halting all channels first makes each count reflect this one play only.
    Mix_HaltChannel(-1);
    a.play("footstep", s.at);
    EXPECT_EQ(playingChannels(a, "footstep").size(), s.plays ? 1u : 0u) << "at " << s.at;
  }
  // Other cues are never thinned.
  Mix_HaltChannel(-1);
  // Two hits at the same clock time both play, where two footsteps would play as one.
  a.play("hit", 2.0);
  EXPECT_EQ(playingChannels(a, "hit").size(), 1u);
  Mix_HaltChannel(-1);
  a.play("hit", 2.0);
  EXPECT_EQ(playingChannels(a, "hit").size(), 1u);
}

TEST_F(AudioPlayer, EveryClipOfACueGetsItsTurn) {
  std::set<int> seen;
  // Plays a second apart never hit the footstep gap, and with eight clips the chance that 200
  // random picks miss one is negligible.
  for (int i = 0; i < 200; i++) {
    Mix_HaltChannel(-1);
    a.play("footstep", 10.0 + i);
    for (int ch : playingChannels(a, "footstep")) seen.insert(ch);
  }
  EXPECT_EQ(seen.size(), a.sounds.at("footstep").size());
}

TEST_F(AudioPlayer, DrainPlaysTheQueuedCuesOfATurnAndEmptiesTheQueue) {
  game::GameState gs;
  // The two footsteps share one clock time, so only one plays; the unknown cue is skipped; with
  // the hit that makes two channels.
  gs.pendingSounds = {"footstep", "footstep", "no such cue", "hit"};
  a.drain(gs, 5.0);
  EXPECT_TRUE(gs.pendingSounds.empty());
  EXPECT_EQ(playingChannels(a, "footstep").size(), 1u);
  EXPECT_EQ(playingChannels(a, "hit").size(), 1u);
  EXPECT_EQ(anyPlaying(), 2);

  Mix_HaltChannel(-1);
  a.drain(gs, 6.0);  // nothing queued
  EXPECT_EQ(anyPlaying(), 0);
}

TEST_F(AudioPlayer, VolumesAreClampedAndReachWhatIsLoaded) {
  struct Case {
    int64_t pct;
    float want;
  };
  // Covers the bottom of the range, below it, above it, and a value in between.
  const Case cases[] = {{0, 0.0f}, {-5, 0.0f}, {150, 1.0f}, {35, 0.35f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pct);
    a.setSFXVol(c.pct);
    EXPECT_FLOAT_EQ(a.sfxVol, c.want);
    for (const auto& [cue, variants] : a.sounds)
      for (const Sound& s : variants)
        ASSERT_EQ(Mix_VolumeChunk(static_cast<Mix_Chunk*>(s.chunk), -1), mixerVolume(c.want))
            << cue;
    a.setMusicVol(c.pct);
    EXPECT_FLOAT_EQ(a.musicVol, c.want);
    EXPECT_EQ(Mix_VolumeMusic(-1), mixerVolume(c.want));
  }
}

TEST(AudioPlayerWithoutDevice, StaysSilentAndStillEmptiesTheQueue) {
  // A driver name that does not exist makes the device fail to open.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
  audioPlayer a = newAudioPlayer(settings{45, 80, 100});
  EXPECT_FALSE(a.ready);
  EXPECT_TRUE(a.sounds.empty());
  EXPECT_FALSE(a.hasMusic);

  game::GameState gs;
  gs.pendingSounds = {"footstep", "hit"};
  a.drain(gs, 3.0);
  EXPECT_TRUE(gs.pendingSounds.empty());

  // Every call is harmless without a device; the setters still store clamped volumes.
  a.update();
  a.play("hit", 4.0);
  a.setMusicVol(150);
  a.setSFXVol(-5);
  EXPECT_FLOAT_EQ(a.musicVol, 1.0f);
  EXPECT_FLOAT_EQ(a.sfxVol, 0.0f);
  a.unload();
}

}  // namespace
}  // namespace vorn::native
