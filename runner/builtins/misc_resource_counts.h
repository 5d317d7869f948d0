// The resource counts that `debug_event("ResourceCounts")` reports: for each family of
// runtime resources the live count, the highest index in use and the allocated table
// size, and a plain count for a few more.
//
// Each family belongs to its own subsystem (containers, buffers, audio, particles,
// sprites, fonts, paths, timelines ...). The report reads them through sources that
// those subsystems install at start-up, so the debug command does not depend on every
// subsystem being present: a family without a source reports zeros.
#pragma once

#include <cstdint>

#include "runner/value/object.h"

struct ResourceCountStats {
  int32_t count = 0;
  int32_t maxIndex = 0;
  int32_t allocatedSize = 0;
};

// Families with count stats, in the order of the report.
enum ResourceFamily : int32_t {
  RESOURCE_DS_LISTS,
  RESOURCE_DS_MAPS,
  RESOURCE_DS_QUEUES,
  RESOURCE_DS_GRIDS,
  RESOURCE_DS_PRIORITIES,
  RESOURCE_DS_STACKS,
  RESOURCE_MP_GRIDS,
  RESOURCE_BUFFERS,
  RESOURCE_VERTEX_BUFFERS,
  RESOURCE_AUDIO_EMITTERS,
  RESOURCE_PARTICLE_SYSTEMS,
  RESOURCE_PARTICLE_TYPES,
  RESOURCE_FAMILY_COUNT
};

// Families with a plain count, in the order of the report.
enum ResourceTally : int32_t {
  RESOURCE_SURFACES,
  RESOURCE_PARTICLE_EMITTERS,
  RESOURCE_TIME_SOURCES,
  RESOURCE_SPRITES,
  RESOURCE_PATHS,
  RESOURCE_FONTS,
  RESOURCE_ROOMS,
  RESOURCE_TIMELINES,
  RESOURCE_TALLY_COUNT
};

// Fills the stats (zeroed by the caller; a source may leave them, as audio does when off).
using ResourceStatsSource = void (*)(ResourceCountStats* stats);
using ResourceTallySource = int32_t (*)();
// Installs (or, with null, removes) the source of a family.
void ResourceCounts_SetStatsSource(ResourceFamily family, ResourceStatsSource source);
void ResourceCounts_SetTallySource(ResourceTally tally, ResourceTallySource source);

// Stores every count in the struct as number members and, unless silent, prints the
// report on the debug console.
void ResourceCounts_Report(BkObjectBase* result, bool silent);
