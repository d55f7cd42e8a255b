// Test helpers: items taken from the template tables by name, and curios as they lie on the
// floor.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/item.h"
#include "game/state.h"

namespace vorn::game::testing {

// The template called `name`; a test failure (and an empty item) when the table has none.
inline Item named(const std::vector<tieredItem>& table, const std::string& name) {
  for (const tieredItem& t : table)
    if (t.Item.Name == name) return t.Item;
  ADD_FAILURE() << "no template " << name;
  return Item{};
}

inline Item curio(const std::string& name) {
  Item it;
  it.Kind = ItemKindNone;
  it.Name = name;
  it.Glyph = U'*';
  it.Effect = curioEffect(name);
  return it;
}

}  // namespace vorn::game::testing
