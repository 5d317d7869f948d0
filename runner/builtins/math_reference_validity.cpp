// Reference_IsValid: whether a handle still names something. The high byte of the
// reference type selects who is asked: the asset managers (0x01), the indexed containers
// (0x02), the instance id counter and the debug, particle, buffer, vertex, surface and
// time-source tables (0x04, 0x08). Counts have no lower bound: a negative index of a
// counted type passes, as the signed comparison always let it.
#include "runner/builtins/math_methods.h"
#include "runner/instance/instance.h"
#include "runner/value/asset_names.h"
#include "runner/value/builtin_table.h"

namespace {

constexpr int32_t kNoInstanceIndex = -4;
constexpr int32_t kAssetFamily = 0x01;
constexpr int32_t kContainerFamily = 0x02;

ReferenceTableQueries g_Queries;

int32_t CountOf(int32_t (*query)()) { return query ? query() : 0; }

bool AssetHasName(int32_t assetType, int32_t index) { return Asset_GetName(assetType, index) != nullptr; }

// The container kind ds_exists takes for a container reference type.
int32_t ContainerKind(int32_t referenceType) {
  switch (referenceType) {
    case REFTYPE_DS_LIST:
      return 2;
    case REFTYPE_DS_MAP:
      return 1;
    case REFTYPE_DS_GRID:
      return 5;
    case REFTYPE_DS_QUEUE:
      return 4;
    case REFTYPE_DS_STACK:
      return 3;
    case REFTYPE_DS_PRIORITY:
      return 6;
    default:
      return 0;
  }
}

// Asks the containers' own ds_exists, with no self or other. Until the container
// subsystem registers it there are no containers.
bool ContainerExists(int32_t referenceType, int32_t index) {
  int32_t builtin = -1;
  if (!Function_IndexFromName("ds_exists", &builtin) || builtin < 0 || builtin >= g_BuiltinCount) return false;
  BkValue arguments[2];
  arguments[0].flags = 0;
  BkValue_ConstructRef(arguments[0], referenceType, index);
  arguments[1].flags = 0;
  BkValue_ConstructReal(arguments[1], ContainerKind(referenceType));
  BkValue result;
  result.flags = 0;
  BkValue_ConstructUndefined(result);
  g_BuiltinEntries[builtin].function(result, nullptr, nullptr, 2, arguments);
  bool exists = false;
  switch (BkValue_Kind(result)) {
    case KIND_REAL:
    case KIND_BOOL:
      exists = result.real != 0.0;
      break;
    case KIND_INT32:
      exists = result.i32 != 0;
      break;
    case KIND_INT64:
      exists = result.i64 != 0;
      break;
    default:
      break;
  }
  BkValue_Free(result);
  return exists;
}

}  // namespace

ReferenceTableQueries& Reference_TableQueries() { return g_Queries; }

bool Reference_IsValid(int32_t referenceType, int32_t index) {
  const int32_t family = static_cast<int32_t>(static_cast<uint32_t>(referenceType) >> 24);
  if (family == kAssetFamily) return AssetHasName(referenceType & 0xFFFFFF, index);
  if (family == kContainerFamily) return ContainerExists(referenceType, index);
  switch (referenceType) {
    case REFTYPE_INSTANCE:
      return index == kNoInstanceIndex || (index >= INSTANCE_ID_BASE && index <= LastInstanceId);
    case REFTYPE_DBGREF:
      return index < CountOf(g_Queries.debugRefCount);
    case REFTYPE_PARTICLE_SYSTEM_INSTANCE:
      return index < CountOf(g_Queries.particleSystemCount);
    case REFTYPE_PARTICLE_TYPE:
      return index < CountOf(g_Queries.particleTypeCount);
    case REFTYPE_BUFFER:
      return index < CountOf(g_Queries.bufferCount);
    case REFTYPE_VERTEX_BUFFER:
      return index < CountOf(g_Queries.vertexBufferCount);
    case REFTYPE_VERTEX_FORMAT:
      return index < CountOf(g_Queries.vertexFormatCount);
    case REFTYPE_SURFACE:
      return index < CountOf(g_Queries.surfaceCount);
    case REFTYPE_TIME_SOURCE:
      return g_Queries.timeSourceExists && g_Queries.timeSourceExists(index);
    default:
      return true;  // particle emitters, layers, flex panels and unknown types
  }
}
