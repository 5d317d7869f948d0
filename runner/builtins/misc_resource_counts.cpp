// The "ResourceCounts" report of `debug_event`.
#include "runner/builtins/misc_resource_counts.h"

#include "runner/draw/surface_table.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/room/timeline.h"
#include "runner/base/console.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/font_registry.h"

namespace {

struct FamilyReport {
  const char* countMember;
  const char* maxIndexMember;
  const char* allocatedMember;
  const char* line;
};

const FamilyReport kFamilies[RESOURCE_FAMILY_COUNT] = {
    {"listCount", "listMaxIndex", "listArrayAllocatedSize", "DS Lists: %d (Max Index %d Allocated Size %d)\n"},
    {"mapCount", "mapMaxIndex", "mapArrayAllocatedSize", "DS Maps: %d (Max Index %d Allocated Size %d)\n"},
    {"queueCount", "queueMaxIndex", "queueArrayAllocatedSize", "DS Queues: %d (Max Index %d Allocated Size %d)\n"},
    {"gridCount", "gridMaxIndex", "gridArrayAllocatedSize", "DS Grids: %d (Max Index %d Allocated Size %d)\n"},
    {"priorityCount", "priorityMaxIndex", "priorityArrayAllocatedSize",
     "DS Priority: %d (Max Index %d Allocated Size %d)\n"},
    {"stackCount", "stackMaxIndex", "stackArrayAllocatedSize", "DS Stacks: %d (Max Index %d Allocated Size %d)\n"},
    {"mpGridCount", "mpGridMaxIndex", "mpGridArrayAllocatedSize", "MPGrids : %d (Max Index %d Allocated Size %d)\n"},
    {"bufferCount", "bufferMaxIndex", "bufferArrayAllocatedSize", "Buffers : %d (Max Index %d Allocated Size %d)\n"},
    {"vertexBufferCount", "vertexBufferMaxIndex", "vertexBufferArrayAllocatedSize",
     "VertexBuffers : %d (Max Index %d Allocated Size %d)\n"},
    {"audioEmitterCount", "audioEmitterMaxIndex", "audioEmitterArrayAllocatedSize",
     "Audio Emitters : %d (Max Index %d Allocated Size %d)\n"},
    {"partSystemCount", "partSystemMaxIndex", "partSystemArrayAllocatedSize",
     "Particle Systems : %d (Max Index %d Allocated Size %d)\n"},
    {"partTypeCount", "partTypeMaxIndex", "partTypeArrayAllocatedSize",
     "Particle Types : %d (Max Index %d Allocated Size %d)\n"},
};

struct TallyReport {
  const char* member;
  const char* line;
};

const TallyReport kTallies[RESOURCE_TALLY_COUNT] = {
    {"surfaceCount", "Surfaces: %d\n"},      {"partEmitterCount", "Particle Emitters: %d\n"},
    {"timeSourceCount", "Time Sources: %d\n"}, {"spriteCount", "Sprites: %d\n"},
    {"pathCount", "Paths: %d\n"},            {"fontCount", "Fonts: %d\n"},
    {"roomCount", "Rooms: %d\n"},            {"timelineCount", "Timelines: %d\n"},
};

// The families whose tables exist are counted from the start; the subsystems of the
// others (containers, buffers, audio, particles, time sources, paths) install theirs.
ResourceStatsSource g_StatsSources[RESOURCE_FAMILY_COUNT] = {};
ResourceTallySource g_TallySources[RESOURCE_TALLY_COUNT] = {
    SurfaceTableCount, nullptr, nullptr, Sprite_Count, nullptr, Font_CountLive, Room_Count, Timeline_CountDefined};

ResourceCountStats StatsOf(ResourceFamily family) {
  ResourceCountStats stats;
  if (g_StatsSources[family]) g_StatsSources[family](&stats);
  return stats;
}

int32_t TallyOf(ResourceTally tally) { return g_TallySources[tally] ? g_TallySources[tally]() : 0; }

void StoreFamily(BkObjectBase* result, ResourceFamily family, const ResourceCountStats& stats) {
  const FamilyReport& report = kFamilies[family];
  result->SetMemberReal(report.countMember, stats.count, 0);
  result->SetMemberReal(report.maxIndexMember, stats.maxIndex, 0);
  result->SetMemberReal(report.allocatedMember, stats.allocatedSize, 0);
}

}  // namespace

void ResourceCounts_SetStatsSource(ResourceFamily family, ResourceStatsSource source) {
  if (family >= 0 && family < RESOURCE_FAMILY_COUNT) g_StatsSources[family] = source;
}

void ResourceCounts_SetTallySource(ResourceTally tally, ResourceTallySource source) {
  if (tally >= 0 && tally < RESOURCE_TALLY_COUNT) g_TallySources[tally] = source;
}

void ResourceCounts_Report(BkObjectBase* result, bool silent) {
  ResourceCountStats stats[RESOURCE_FAMILY_COUNT];
  int32_t tallies[RESOURCE_TALLY_COUNT];
  for (int32_t f = 0; f < RESOURCE_FAMILY_COUNT; ++f) stats[f] = StatsOf(static_cast<ResourceFamily>(f));
  for (int32_t t = 0; t < RESOURCE_TALLY_COUNT; ++t) tallies[t] = TallyOf(static_cast<ResourceTally>(t));

  // Stored in the report's order of storing: the surfaces after the vertex buffers, the
  // particle emitters after the particle systems, the plain counts after the families.
  for (int32_t f = 0; f < RESOURCE_FAMILY_COUNT; ++f) {
    StoreFamily(result, static_cast<ResourceFamily>(f), stats[f]);
    if (f == RESOURCE_VERTEX_BUFFERS) result->SetMemberReal(kTallies[RESOURCE_SURFACES].member, tallies[RESOURCE_SURFACES], 0);
    if (f == RESOURCE_PARTICLE_SYSTEMS)
      result->SetMemberReal(kTallies[RESOURCE_PARTICLE_EMITTERS].member, tallies[RESOURCE_PARTICLE_EMITTERS], 0);
  }
  for (int32_t t = RESOURCE_TIME_SOURCES; t < RESOURCE_TALLY_COUNT; ++t)
    result->SetMemberReal(kTallies[t].member, tallies[t], 0);
  const RoomInstanceList* room = Room_GetActiveInstances();
  const auto instanceCount = room ? static_cast<int32_t>(room->instances.size()) : 0;
  if (room) result->SetMemberReal("instanceCount", instanceCount, 0);

  if (silent) return;
  DebugConsole_Printf("Resource Counts\n");
  for (int32_t f = 0; f < RESOURCE_FAMILY_COUNT; ++f)
    DebugConsole_Printf(kFamilies[f].line, stats[f].count, stats[f].maxIndex, stats[f].allocatedSize);
  for (int32_t t = 0; t < RESOURCE_TALLY_COUNT; ++t) DebugConsole_Printf(kTallies[t].line, tallies[t]);
  if (room) DebugConsole_Printf("Instances: %d\n", instanceCount);
}
