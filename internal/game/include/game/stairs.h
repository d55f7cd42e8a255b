// Changing level by the stairs: the level left behind goes into the run's level cache, the
// next one comes from the cache or is generated, and tame companions near the player come
// along. Carrying the orb up the stairs of depth 1 wins the run. Taking the stairs is not a
// turn: neither the upkeep nor the monster phase runs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/monster.h"
#include "game/position.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t tameFollowStairRadius = 3;  // companions this close come along
inline constexpr int64_t followerSearchRadius = 4;   // how far a follower may land

// The down stairs under the player lead one level deeper; true when the level changed.
bool Descend(GameState& gs);
// The up stairs lead one level up, or out of the dungeon with the orb; true when the level
// changed or the run was won.
bool Ascend(GameState& gs);

// Removes from the current level, in list order, every living companion within
// tameFollowStairRadius of the player and returns them in that order.
std::vector<Monster> takeFollowers(GameState& gs);
// Puts each follower on the free cell nearest the player's new cell; one that finds no cell
// within followerSearchRadius is lost.
void placeFollowers(GameState& gs, const std::vector<Monster>& followers);
// The first cell around (x, y), ring by ring up to followerSearchRadius, that a monster may
// enter; (noPosition, false) when there is none.
std::pair<Position, bool> nearestFreeTile(const GameState& gs, int64_t x, int64_t y);
// "Your <name> follows you." or "Your <n> companions follow you."; nothing for none.
void noteFollowers(GameState& gs, const std::vector<Monster>& followers);

}  // namespace vorn::game
