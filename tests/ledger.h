// SPDX-License-Identifier: MIT
// Who owns each sprite: every game table checked against the sprite table, for the soaks.
#pragma once

#include <string>

// Empty when every used sprite slot is owned by exactly one live object (the ship, a feature, an
// alien or alien bullet, a weapon, a trail segment, an effect) and every table's count matches its
// live slots; otherwise the first fault found, in words.
std::string TestTablesCheck();
