/*
 * Opens the audio device, decodes every clip of the sound manifest into playable sounds grouped by
 * cue, and starts one looping music stream from embedded bytes. The frame loop then calls update
 * each frame and drain after each turn; drain hands each queued cue to play, which picks one clip
 * of the cue at random and thins out footsteps. The ready flag gates every device call, so a
 * player whose device failed to open keeps its volumes and empties the game's queue but makes no
 * sound.
 */
#include "audio_player.h"

#include <algorithm>

#include "game/sound.h"
#include "game/sound_map.h"

namespace vorn::native {

namespace {

constexpr const char* footstepCue = "footstep";

// Clamps before scaling: 150 gives 1.0, -5 gives 0.0, 35 gives 0.35.
float volumeFromPercent(int64_t pct) {
  return static_cast<float>(std::clamp<int64_t>(pct, 0, 100)) / 100.0f;
}

}  // namespace

audioPlayer newAudioPlayer(const settings& cfg) {
  audioPlayer a;
  // Volumes are stored before the device is tried, so a silent player still reports them.
  a.musicVol = static_cast<float>(cfg.MusicVolume) / 100.0f;
  a.sfxVol = static_cast<float>(cfg.SFXVolume) / 100.0f;

  InitAudioDevice();
  if (!IsAudioDeviceReady()) return a;
  a.ready = true;

  for (const auto& [cue, files] : game::SoundManifest()) {
    for (const std::string& file : files) {
      const std::string_view bytes = game::SoundBytes(file);
      // A file with no bytes is skipped, so a cue may end up with fewer clips than files, or none;
      // play then ignores an empty cue.
      if (bytes.empty()) continue;
      Wave wave = LoadWaveFromMemory(".wav", reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
      Sound sound = LoadSoundFromWave(wave);
      SetSoundVolume(sound, a.sfxVol);
      // The decoded wave is only needed to build the sound and is freed straight after.
      UnloadWave(wave);
      a.sounds[cue].push_back(sound);
    }
  }

  const std::string_view theme = game::MusicBytes();
  if (!theme.empty()) {
    // The view is kept in the player because the stream decodes from these bytes while it plays.
    a.musicData = theme;
    a.music = LoadMusicStreamFromMemory(".mp3",
                                        reinterpret_cast<const unsigned char*>(a.musicData.data()),
                                        static_cast<int>(a.musicData.size()));
    a.music.looping = true;
    SetMusicVolume(a.music, a.musicVol);
    PlayMusicStream(a.music);
    a.hasMusic = true;
  }
  return a;
}

void audioPlayer::update() {
  if (ready && hasMusic) UpdateMusicStream(music);
}

void audioPlayer::play(const std::string& name) { play(name, GetTime()); }

void audioPlayer::play(const std::string& name, double now) {
  if (!ready) return;
  auto it = sounds.find(name);
  if (it == sounds.end() || it->second.empty()) return;
  const std::vector<Sound>& variants = it->second;
  if (name == footstepCue) {
    // Only a gap strictly shorter than footstepGap drops the step: with lastFootstep at 0, a step
    // at 0.1 is dropped, at 1.0 plays, and at 1.26 (exactly the gap) plays again.
    if (now - lastFootstep < footstepGap) return;
    lastFootstep = now;
  }
  // The range is inclusive, and the earlier check guarantees at least one clip, so size minus one
  // never wraps.
  std::uniform_int_distribution<size_t> pick(0, variants.size() - 1);
  PlaySound(variants[pick(variantPick)]);
}

void audioPlayer::drain(game::GameState& gs) { drain(gs, GetTime()); }

void audioPlayer::drain(game::GameState& gs, double now) {
  // The names are taken before the ready check, so the queue is emptied even when nothing can
  // play.
  const std::vector<std::string> names = game::TakeSoundNames(gs);
  if (!ready) return;
  for (const std::string& name : names) play(name, now);
}

void audioPlayer::setMusicVol(int64_t pct) {
  musicVol = volumeFromPercent(pct);
  if (ready && hasMusic) SetMusicVolume(music, musicVol);
}

void audioPlayer::setSFXVol(int64_t pct) {
  sfxVol = volumeFromPercent(pct);
  if (!ready) return;
  // Every loaded clip gets the new volume, not just clips played later.
  for (auto& [cue, variants] : sounds)
    for (const Sound& s : variants) SetSoundVolume(s, sfxVol);
}

void audioPlayer::unload() {
  for (auto& [cue, variants] : sounds)
    for (const Sound& s : variants) UnloadSound(s);
  sounds.clear();
  // Sounds and music are released before the device closes.
  if (hasMusic) UnloadMusicStream(music);
  hasMusic = false;
  CloseAudioDevice();
  ready = false;
}

}  // namespace vorn::native
