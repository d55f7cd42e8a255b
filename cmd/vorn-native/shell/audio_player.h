// The game's sound: every effect clip of the sound map decoded once into a ready-to-play
// sound, and the one music track streamed from its encoded bytes, looping from start-up until
// shutdown. The rules only queue cue names; after a turn the frame loop drains them here, and
// each cue plays one of its clips at random. Without an audio device the player stays silent
// and every call is harmless.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/state.h"
#include "gfx/gfx.h"
#include "settings.h"

namespace vorn::native {

// Two footsteps closer than this play as one.
inline constexpr double footstepGap = 0.26;

struct audioPlayer {
  std::map<std::string, std::vector<Sound>> sounds;  // cue: its clips in sound-map order
  double lastFootstep = 0;                           // clock time of the last footstep played
  Music music{};
  std::string_view musicData;  // the encoded theme; the embedded store keeps it alive
  bool hasMusic = false;
  float musicVol = 0;
  float sfxVol = 0;
  bool ready = false;  // the audio device opened
  // Which clip of a cue plays is cosmetic, so it comes from a generator of its own that is
  // seeded afresh on every start, never from the run's generators.
  std::mt19937 variantPick{std::random_device{}()};

  audioPlayer() = default;
  audioPlayer(const audioPlayer&) = delete;
  audioPlayer& operator=(const audioPlayer&) = delete;
  audioPlayer(audioPlayer&&) = default;
  audioPlayer& operator=(audioPlayer&&) = default;

  // Feeds the music stream; once per frame.
  void update();
  // Plays one clip of a cue, now by the window clock or at the given clock time.
  void play(const std::string& name);
  void play(const std::string& name, double now);
  // Takes the queued cues of the last turn from the game state and plays them in order;
  // without a device they are dropped.
  void drain(game::GameState& gs);
  void drain(game::GameState& gs, double now);
  // Volumes in percent, clamped to 0..100; they reach what is already loaded and playing.
  void setMusicVol(int64_t pct);
  void setSFXVol(int64_t pct);
  // Releases every sound and the music and closes the device; once, at shutdown.
  void unload();
};

// Opens the audio device, loads every clip at the settings' effects volume and starts the
// music at the music volume.
audioPlayer newAudioPlayer(const settings& cfg);

}  // namespace vorn::native
