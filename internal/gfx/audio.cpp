// Audio over SDL2_mixer: one device, sounds decoded whole into mixer chunks, one
// music stream decoded by the mixer from the caller's bytes. Main thread only; the
// mixer runs its own thread. Without a device every call is a harmless no-op.
#include "gfx/gfx.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The device format; every chunk is converted to it when it is loaded.
constexpr int deviceRate = 44100;
constexpr int deviceChannels = 2;
constexpr int deviceChunkFrames = 1024;
constexpr int bytesPerDeviceFrame = deviceChannels * 2;

struct AudioDevice {
  bool ready = false;
  // One mixer channel per loaded sound, so that playing a sound again restarts it
  // instead of stacking a second voice; a freed slot is reused.
  std::vector<bool> channelTaken;
};

AudioDevice device;

bool typeIs(const char* type, const char* want) {
  if (type == nullptr) return false;
  size_t n = std::strlen(want);
  if (std::strlen(type) != n) return false;
  for (size_t i = 0; i < n; i++) {
    if (std::tolower(static_cast<unsigned char>(type[i])) != want[i]) return false;
  }
  return true;
}

int volumeFrom(float v) {
  if (std::isnan(v)) v = 0;
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int takeChannel() {
  for (size_t i = 0; i < device.channelTaken.size(); i++) {
    if (!device.channelTaken[i]) {
      device.channelTaken[i] = true;
      return static_cast<int>(i);
    }
  }
  int channel = static_cast<int>(device.channelTaken.size());
  int have = Mix_AllocateChannels(-1);
  if (channel >= have) Mix_AllocateChannels(std::max(channel + 1, have * 2));
  device.channelTaken.push_back(true);
  return channel;
}

void releaseChannel(int channel) {
  if (channel >= 0 && channel < static_cast<int>(device.channelTaken.size())) {
    device.channelTaken[channel] = false;
  }
}

uint32_t readLE32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t readLE16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Reads the header fields of a RIFF WAVE file. False when the bytes are not one.
bool readWaveHeader(const unsigned char* data, int size, Wave* w) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    return false;
  }
  bool haveFormat = false;
  size_t pos = 12;
  const size_t end = static_cast<size_t>(size);
  while (pos + 8 <= end) {
    const unsigned char* chunk = data + pos;
    size_t length = readLE32(chunk + 4);
    size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || body + 16 > end) return false;
      w->channels = readLE16(data + body + 2);
      w->sampleRate = readLE32(data + body + 4);
      w->sampleSize = readLE16(data + body + 14);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat || w->channels == 0 || w->sampleSize == 0 || w->sampleRate == 0) return false;
      // A truncated file holds fewer frames than its header claims.
      size_t bytes = std::min(length, end - std::min(body, end));
      size_t frameBytes = size_t(w->channels) * ((w->sampleSize + 7) / 8);
      w->frameCount = static_cast<unsigned int>(bytes / frameBytes);
      return true;
    }
    if (length > end - body) return false;
    pos = body + length + (length & 1);
  }
  return false;
}

}  // namespace

// audio

void InitAudioDevice() {
  if (device.ready) return;
  // SDL would otherwise turn Ctrl+C into an event that nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: no audio device: %s\n", SDL_GetError());
    return;
  }
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
    std::fprintf(stderr, "audio: no MP3 decoder: %s\n", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  if (Mix_OpenAudio(deviceRate, AUDIO_S16SYS, deviceChannels, deviceChunkFrames) != 0) {
    std::fprintf(stderr, "audio: cannot open the audio device: %s\n", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  device.ready = true;
  device.channelTaken.clear();
}

bool IsAudioDeviceReady() { return device.ready; }

void CloseAudioDevice() {
  if (!device.ready) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device.ready = false;
  device.channelTaken.clear();
}

Wave LoadWaveFromMemory(const char* type, const unsigned char* data, int size) {
  Wave w{};
  if (!device.ready || data == nullptr || size <= 0 || !typeIs(type, ".wav")) return w;
  Wave header{};
  if (!readWaveHeader(data, size, &header)) {
    std::fprintf(stderr, "audio: unreadable WAV data\n");
    return w;
  }
  void* copy = std::malloc(static_cast<size_t>(size));
  if (copy == nullptr) return w;
  std::memcpy(copy, data, static_cast<size_t>(size));
  w = header;
  w.data = copy;
  w.dataSize = size;
  return w;
}

void UnloadWave(Wave w) { std::free(w.data); }

Sound LoadSoundFromWave(Wave w) {
  Sound s{};
  s.channel = -1;
  if (!device.ready || w.data == nullptr || w.dataSize <= 0) return s;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(w.data, w.dataSize), 1);
  if (chunk == nullptr) {
    std::fprintf(stderr, "audio: cannot decode a sound: %s\n", Mix_GetError());
    return s;
  }
  // The mixer converts into a buffer sized for the longest the conversion's steps could
  // make it and keeps that buffer whole: a 22.05 kHz mono clip would hold nearly four times
  // the memory it plays from, for as long as it stays loaded.
  if (chunk->allocated != 0 && chunk->abuf != nullptr && chunk->alen > 0) {
    if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen); fitted != nullptr)
      chunk->abuf = static_cast<Uint8*>(fitted);
  }
  Mix_VolumeChunk(chunk, MIX_MAX_VOLUME);
  s.chunk = chunk;
  s.channel = takeChannel();
  s.frameCount = chunk->alen / bytesPerDeviceFrame;
  return s;
}

void PlaySound(Sound s) {
  if (!device.ready || s.chunk == nullptr || s.channel < 0) return;
  // Playing on the sound's own channel replaces whatever still plays there.
  Mix_PlayChannel(s.channel, static_cast<Mix_Chunk*>(s.chunk), 0);
}

void SetSoundVolume(Sound s, float volume) {
  if (!device.ready || s.chunk == nullptr) return;
  Mix_VolumeChunk(static_cast<Mix_Chunk*>(s.chunk), volumeFrom(volume));
}

// Freeing also works after the device closed, so a late unload does not leak.
void UnloadSound(Sound s) {
  if (s.chunk == nullptr) return;
  if (device.ready && s.channel >= 0) {
    Mix_HaltChannel(s.channel);
    releaseChannel(s.channel);
  }
  Mix_FreeChunk(static_cast<Mix_Chunk*>(s.chunk));
}

Music LoadMusicStreamFromMemory(const char* type, const unsigned char* data, int size) {
  Music m{};
  if (!device.ready || data == nullptr || size <= 0 || !typeIs(type, ".mp3")) return m;
  // The mixer decodes from the caller's bytes while it plays, so they must outlive the stream.
  Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(data, size), 1);
  if (music == nullptr) {
    std::fprintf(stderr, "audio: cannot decode the music: %s\n", Mix_GetError());
    return m;
  }
  m.music = music;
  m.looping = true;
  double seconds = Mix_MusicDuration(music);
  if (seconds > 0) m.frameCount = static_cast<unsigned int>(seconds * deviceRate);
  return m;
}

void PlayMusicStream(Music m) {
  if (!device.ready || m.music == nullptr) return;
  Mix_PlayMusic(static_cast<Mix_Music*>(m.music), m.looping ? -1 : 0);
}

void SetMusicVolume(Music m, float volume) {
  if (!device.ready || m.music == nullptr) return;
  Mix_VolumeMusic(volumeFrom(volume));
}

// The mixer feeds the stream from its own thread; nothing to refill here.
void UpdateMusicStream(Music) {}

void UnloadMusicStream(Music m) {
  if (m.music == nullptr) return;
  if (device.ready) Mix_HaltMusic();
  Mix_FreeMusic(static_cast<Mix_Music*>(m.music));
}
