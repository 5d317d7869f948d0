// Asset types and asset names as the text form of a reference shows them
// ("ref sprite spr_player").
//
// The registries of assets stand above the value core, so each one registers its name
// lookup when the program starts (a static registration in the registry's own file: a
// program that can make an asset of a type has its lookup).
#pragma once

#include <cstdint>

enum AssetType : int32_t {
  ASSET_TYPE_OBJECT = 0,
  ASSET_TYPE_SPRITE = 1,
  ASSET_TYPE_SOUND = 2,
  ASSET_TYPE_ROOM = 3,
  ASSET_TYPE_PATH = 4,
  ASSET_TYPE_SCRIPT = 5,
  ASSET_TYPE_FONT = 6,
  ASSET_TYPE_TIMELINE = 7,
  ASSET_TYPE_SHADER = 8,
  ASSET_TYPE_SEQUENCE = 9,
  ASSET_TYPE_ANIMCURVE = 10,
  ASSET_TYPE_PARTICLE_SYSTEM = 11,
  ASSET_TYPE_NONE = 12,
  ASSET_TYPE_TILESET = 13,
};

constexpr int32_t ASSET_REF_BASE = 0x1000000;

// The name of asset `index` of asset type `type` (the reference type id less 0x1000000),
// asked of the registry of that type; null when the index is negative, the type has no
// names or the asset does not exist. For scripts (type 5) an index from 100000 names a
// script (without its script prefix) and a lower one a builtin function.
const char* Asset_GetName(int32_t type, int32_t index);

// A registry's name lookup: the asset's name, null when it does not exist.
using AssetNameLookup = const char* (*)(int32_t index);
// Registers the lookup of an asset type (scripts are the value core's own, and type 12
// names no asset); answers true, so a registry can register in a static initialiser.
bool AssetNames_Register(int32_t type, AssetNameLookup lookup);
// The lookup registered for a type; null for none.
AssetNameLookup AssetNames_Lookup(int32_t type);
