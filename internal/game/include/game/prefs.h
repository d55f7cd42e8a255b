// The preferences that outlive a run (the auto-pickup mode), kept in the user's home
// directory as ".vorn-prefs.json".
#pragma once

#include <string>

#include "codec/json.h"
#include "codec/json_read.h"
#include "codec/result.h"
#include "game/state.h"

namespace vorn::game {

inline constexpr unsigned prefsFileMode = 0644;

struct Prefs {
  // Not checked on reading: a mode other than 1 and 2 behaves as off wherever it is tested.
  AutoPickupMode AutoPickup = AutoPickupOff;

  // Writes the preferences to a temporary file renamed over path (codec/file.h), so a crash
  // never leaves an empty file behind.
  codec::Status Save(const std::string& path) const;

  bool operator==(const Prefs&) const = default;
};

// The home directory joined with ".vorn-prefs.json"; the bare name without a home directory.
std::string DefaultPrefsPath();

// The stored preferences; auto-pickup off when the file is missing. A malformed file keeps
// what could be read before the fault.
Prefs LoadPrefs(const std::string& path);

// Sets the run's auto-pickup mode from the preferences; nothing else changes.
void ApplyPrefs(GameState& gs, const Prefs& prefs);

// The file: one object, each member with its key.
template <class A, codec::RecordOf<Prefs> P>
void Describe(A& a, P& p) {
  a("autoPickup", p.AutoPickup);
}

}  // namespace vorn::game
