// Values the scene shares with the shell: the model a monster is drawn with, and how an
// environment switch reads.
#pragma once

#include <map>
#include <string>

namespace vorn::native {

// Monster names drawn with another model than their own name: "stone golem" uses
// "vault guardian". Any other name is its own model key.
extern const std::map<std::string, std::string> monsterModelKey;

// Whether an environment value arms a switch: only the one-character text "1" does (unset,
// empty, "true", "01", " 1" do not).
bool envSwitchOn(const char* value);

}  // namespace vorn::native
