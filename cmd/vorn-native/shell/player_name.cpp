/*
 * Works out and keeps the player's name: loadPlayerName trims name.txt from the data directory and
 * falls back to the account's user name, then "wanderer"; savePlayerName writes a name back and
 * editName applies one frame's typing to it.
 */
#include "player_name.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "data_dir.h"
#include "game/file_io.h"
#include "gfx/gfx.h"

namespace vorn::native {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string nameFile() { return dataDir() + "/name.txt"; }

std::string trimName(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && isSpace(s[begin])) begin++;
  while (end > begin && isSpace(s[end - 1])) end--;
  std::string name = s.substr(begin, end - begin);
  // The cut comes after the trim, so leading spaces never use up any of the 20 bytes.
  if (name.size() > maxNameBytes) name.resize(maxNameBytes);
  return name;
}

std::string accountUserName() {
  long bufSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the limit is indeterminate; the buffer then takes 16384 bytes.
  std::vector<char> buf(static_cast<size_t>(bufSize > 0 ? bufSize : 16384));
  passwd pw{};
  passwd* found = nullptr;
  // A nonzero return is an error, and zero with found null means the uid has no entry; both give
  // the empty name.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr) return "";
  return found->pw_name ? std::string(found->pw_name) : std::string();
}

std::string loadPlayerName() {
  if (codec::Result<std::string> stored = game::readWholeFile(nameFile())) {
    std::string name = trimName(*stored);
    if (!name.empty()) return name;
  }
  std::string account = trimName(accountUserName());
  if (!account.empty()) return account;
  return "wanderer";
}

void savePlayerName(const std::string& name) {
  (void)game::writeWholeFile(nameFile(), name, nameFileMode);
}

std::string editName(std::string name) {
  if (IsKeyPressed(KEY_BACKSPACE) && !name.empty()) name.pop_back();
  for (int c = GetCharPressed(); c != 0; c = GetCharPressed()) {
    // Only codes 32 to 126 are kept, so a tab, DEL or 0xE9 typed in the same frame is dropped
    // while the others still go in.
    if (c >= 32 && c <= 126 && name.size() < maxNameBytes) name.push_back(static_cast<char>(c));
  }
  return name;
}

}  // namespace vorn::native
