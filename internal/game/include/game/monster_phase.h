// The monster phase: after every taken turn each living monster gains energy by its speed
// and takes one action per normalSpeed of it, chosen by a fixed decision order. Also the
// movement rules every monster shares: which cells it may enter, chasing, wandering,
// fleeing, the breadth-first path searches, companions and cats.
//
// Monsters are named by their index in the current level's list. During the phase nothing
// adds or removes a monster (the dead stay until its end), so an index keeps naming the
// same monster for all of its actions.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/fov.h"
#include "game/position.h"

namespace vorn::game {

struct GameState;

// The neighbour order that decides every tie of monster movement, free-cell search and
// path search: east, west, south, north, south-east, north-east, south-west, north-west.
inline constexpr Position neighbor8[8] = {{1, 0},  {-1, 0}, {0, 1},  {0, -1},
                                          {1, 1},  {1, -1}, {-1, 1}, {-1, -1}};

// The nine offsets a wandering monster picks from; the first keeps it in place.
inline constexpr Position wanderOffsets[9] = {{0, 0},  {1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                              {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

inline constexpr int64_t fleeTrackRadius = 9;
inline constexpr int64_t tameFollowDistance = 2;
inline constexpr int64_t tameTrackRadius = 9;
inline constexpr int64_t catNoticeChance = 40;
inline constexpr int64_t catEatTameChance = 55;
inline constexpr int64_t catSnackNoticeChance = 25;
inline constexpr int64_t catSnackHeal = 3;

// The colour of a tamed cat: bold 215.
extern const char* const tamedCatColor;

void advanceMonsters(GameState& gs);
// The phase as the real-time driver runs it on its timer.
void AdvanceMonsters(GameState& gs);

// One action of the monster at index.
void monsterAct(GameState& gs, int64_t index, const BlockGrid& blocked, int64_t width,
                int64_t height);
// One action of the companion at index.
void tameAct(GameState& gs, int64_t index);

// Inside the map, walkable, not lava, not the player's cell and no monster on it (the dead
// not yet removed included).
bool canMonsterEnter(const GameState& gs, Position pos);

// Candidate steps toward a target, best first: the diagonal, then the straight steps with
// the longer axis first. Empty when from equals to.
std::vector<Position> chaseSteps(Position from, Position to);
// A random neighbour of pos or pos itself (one draw).
Position wanderStep(GameState& gs, Position pos);

bool fleeFromPlayer(GameState& gs, int64_t index);
std::pair<Position, bool> fleeStep(const GameState& gs, Position from, Position away,
                                   int64_t maxSteps);
std::pair<Position, bool> stepAlongPathTo(const GameState& gs, Position from, Position goal,
                                          int64_t maxSteps);
std::pair<Position, bool> stepTowardOpen(const GameState& gs, Position from, Position goal);

int64_t nearestEnemy(const GameState& gs, Position pos, int64_t radius);
Position bestFlankTile(const GameState& gs, Position from, Position target);
int64_t adjacentAlly(const GameState& gs, Position pos);

bool catLureToCorpse(GameState& gs, int64_t index);
bool catEatNearbyCorpse(GameState& gs, int64_t index);
std::pair<Position, bool> nearestRatCorpse(const GameState& gs, Position pos, int64_t radius);
std::pair<Position, bool> nearestAnyCorpse(const GameState& gs, Position pos, int64_t radius);

}  // namespace vorn::game
