// The particle-system asset table: one entry per particle system asset, each with its
// name and its stored index (what a reference to it carries). Asset lookups read the
// entries directly; emitting particles belongs to the particle code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ParticleSystemEntry {
  bool occupied = true;
  std::string name;
  int32_t storedIndex = -1;
};

// The entries in index order.
std::vector<ParticleSystemEntry>& ParticleSystemTable();
// Adds an entry (game data, tests); its position.
int32_t ParticleSystemTable_Add(const char* name, int32_t storedIndex);
void ParticleSystemTable_Clear();
