// SPDX-License-Identifier: MIT
// Combat: the player's weapons against aliens and blocks, and the ship against aliens and their bullets.
#pragma once

int WeaponsHitTargets();
int PlayerHitCheck(int ship);
// The ship takes every pick-up it touches; a Mace pick-up gives it the Mace.
int PickupCollect(int shipSprite);
