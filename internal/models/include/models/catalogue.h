// The model catalogue: every model file of the embedded store, loaded once on first use and
// kept for the life of the process, answered per category.
//
// The store holds one directory per category under "data" ("data/features/2.json", ...) and
// the wall-texture parameters "data/texture.json". Models are keyed by their "key" member,
// never by file name; within a category the file whose name sorts last wins a repeated key.
//
// The embedded data is part of the build: if any of it fails to load, the first lookup (or
// List) stops the program with "models: loading embedded data: " and the cause.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codec/result.h"
#include "embed/store.h"
#include "models/model.h"

namespace vorn::models {

// The embedded store the catalogue reads.
const embed::Store& modelFS();

// The models of one category by key; an empty map for a name that is no category. The map
// and its models belong to the catalogue and never change: a caller that wants to change a
// model copies it (as DoorModelYaw does).
const ModelMap& category(std::string_view name);

const ModelMap& Items();        // "items": by glyph ("$", "?", "*", "&"), and "torch"
const ModelMap& Weapons();      // "weapons": by weapon class
const ModelMap& Armor();        // "armor": armour lying on the floor, by class
const ModelMap& Food();         // "food": "apple", "corpse", "ration"
const ModelMap& Potions();      // "potions": by bottle shape
const ModelMap& Monsters();     // "monsters": by monster name
const ModelMap& Players();      // "player": "base" and its ":armored" / ":armed" variants
const ModelMap& PlayerArmor();  // "playerArmor": worn armour added to the player, by class
const ModelMap& Features();     // "features": by tile kind number as decimal text
const ModelMap& Curios();       // "curios": by CurioClass

// Every readable model file, sorted by category and then by key (byte order). The files are
// decoded afresh on every call, so the models are the caller's own; a file that cannot be
// read or decoded is left out.
std::vector<Entry> List();

// The closed-door model (features "11") with its "hinge" parts turned to (0, hingeYaw, 0) in
// place of their own rotation; the other parts and the model's Rot are as stored.
Model DoorModelYaw(double hingeYaw);

// The bytes of "data/texture.json", or the store's read error.
codec::Result<std::string_view> TextureJSON();

}  // namespace vorn::models
