// Test helper: edits of a save document as a JSON tree, standing for a damaged or
// hand-edited file.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <variant>

#include "codec/json.h"

namespace vorn::game::testing {

// The member at a path of names and indices ("LevelCache", "1", "Tiles", 0, 5), which must
// exist.
inline codec::Json& at(codec::Json& root, std::initializer_list<std::variant<const char*, int>> path) {
  codec::Json* v = &root;
  for (const auto& step : path) {
    if (std::holds_alternative<int>(step)) {
      v = &v->Array().at(static_cast<size_t>(std::get<int>(step)));
      continue;
    }
    codec::Json* next = nullptr;
    for (codec::JsonMember& m : v->Object()) {
      if (m.Name == std::get<const char*>(step)) next = &m.Value;
    }
    if (next == nullptr)
      throw std::runtime_error(std::string("no member ") + std::get<const char*>(step));
    v = next;
  }
  return *v;
}

inline void removeMember(codec::Json& obj, const std::string& name) {
  codec::JsonObject& o = obj.Object();
  std::erase_if(o, [&](const codec::JsonMember& m) { return m.Name == name; });
}

}  // namespace vorn::game::testing
