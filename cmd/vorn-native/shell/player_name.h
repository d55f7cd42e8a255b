// The remembered player name: "name.txt" in the data directory holds its bytes, no line end.
// A name is at most 20 bytes of printable ASCII as typed on the title screen.
#pragma once

#include <string>

namespace vorn::native {

inline constexpr size_t maxNameBytes = 20;
inline constexpr unsigned nameFileMode = 0644;

// "name.txt" in the data directory (which this creates).
std::string nameFile();

// s without white space at either end, cut to its first 20 bytes.
std::string trimName(const std::string& s);

// The current account's user name from the operating system, empty when it has none.
std::string accountUserName();

// The stored name when the file holds one; else the account's user name (trimmed and cut);
// else "wanderer".
std::string loadPlayerName();

// Replaces "name.txt" with the name's bytes; a write error is ignored.
void savePlayerName(const std::string& name);

// This frame's typing applied to the name: Backspace drops the last byte, then every typed
// printable ASCII character is appended while the name is shorter than 20 bytes.
std::string editName(std::string name);

}  // namespace vorn::native
