// Path queries, and paths added, copied, joined and deleted at run time. A path that
// does not exist makes a getter give -1.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/instance/path.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

template <class Read>
void PathNumber(BkValue& result, int argc, BkValue* args, Read read) {
  FixedArguments<1> a(argc, args);
  const CPath* path = Path_GetByIndex(Arg_GetPath(a.data(), 0, RefCheck::Strict));
  BkValue_AssignReal(result, path ? static_cast<double>(read(path)) : -1.0);
}

// Control point n of a path, or the shared default point outside the list.
template <class Read>
void PointNumber(BkValue& result, int argc, BkValue* args, Read read) {
  FixedArguments<2> a(argc, args);
  const CPath* path = Path_GetByIndex(Arg_GetPath(a.data(), 0, RefCheck::Strict));
  const int32_t n = BkGI32(a.data(), 1);
  BkValue_AssignReal(result, path ? static_cast<double>(read(Path_GetPoint(path, n))) : -1.0);
}

// A value at a relative position along the path.
void AlongPath(BkValue& result, int argc, BkValue* args, double (*evaluate)(const CPath*, double)) {
  FixedArguments<2> a(argc, args);
  const CPath* path = Path_GetByIndex(Arg_GetPath(a.data(), 0, RefCheck::Strict));
  const double position = BkGR(a.data(), 1);
  BkValue_AssignReal(result, path ? evaluate(path, position) : -1.0);
}

}  // namespace

ZV_RESOURCE_BUILTIN(path_exists) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Path_Exists(Arg_GetPath(a.data(), 0, RefCheck::Quiet)) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(path_get_name) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignCString(result, Path_GetName(Arg_GetPath(a.data(), 0, RefCheck::Typed)));
}

ZV_RESOURCE_BUILTIN(path_get_length) { PathNumber(result, argc, args, Path_GetLength); }
ZV_RESOURCE_BUILTIN(path_get_kind) { PathNumber(result, argc, args, Path_GetKind); }
ZV_RESOURCE_BUILTIN(path_get_closed) {
  PathNumber(result, argc, args, [](const CPath* p) { return Path_GetClosed(p) ? 1 : 0; });
}
ZV_RESOURCE_BUILTIN(path_get_precision) { PathNumber(result, argc, args, Path_GetPrecision); }
ZV_RESOURCE_BUILTIN(path_get_number) { PathNumber(result, argc, args, Path_GetNumber); }

ZV_RESOURCE_BUILTIN(path_get_point_x) {
  PointNumber(result, argc, args, [](const PathPoint& p) { return p.x; });
}
ZV_RESOURCE_BUILTIN(path_get_point_y) {
  PointNumber(result, argc, args, [](const PathPoint& p) { return p.y; });
}
ZV_RESOURCE_BUILTIN(path_get_point_speed) {
  PointNumber(result, argc, args, [](const PathPoint& p) { return p.speed; });
}

ZV_RESOURCE_BUILTIN(path_get_x) { AlongPath(result, argc, args, Path_GetX); }
ZV_RESOURCE_BUILTIN(path_get_y) { AlongPath(result, argc, args, Path_GetY); }
ZV_RESOURCE_BUILTIN(path_get_speed) { AlongPath(result, argc, args, Path_GetSpeed); }

ZV_RESOURCE_BUILTIN(path_add) { Result_SetRef(result, REFTYPE_PATH, Path_Add()); }

ZV_RESOURCE_BUILTIN(path_duplicate) {
  FixedArguments<1> a(argc, args);
  const int32_t path = Arg_GetPath(a.data(), 0, RefCheck::Strict);
  if (!Path_Exists(path)) {
    ShowRuntimeError("Trying to duplicate non-existing path.");
    BkValue_AssignReal(result, 0);
    return;
  }
  // A plain number, unlike path_add's reference.
  BkValue_AssignReal(result, Path_Duplicate(path));
}

ZV_RESOURCE_BUILTIN(path_assign) {
  FixedArguments<2> a(argc, args);
  const int32_t path = Arg_GetPath(a.data(), 0, RefCheck::Strict);
  const int32_t source = Arg_GetPath(a.data(), 1, RefCheck::Strict);
  if (!Path_Assign(path, source)) ShowRuntimeError("Error assigning a path.");
}

ZV_RESOURCE_BUILTIN(path_append) {
  FixedArguments<2> a(argc, args);
  CPath* path = Path_GetByIndex(Arg_GetPath(a.data(), 0, RefCheck::Strict));
  const CPath* source = Path_GetByIndex(Arg_GetPath(a.data(), 1, RefCheck::Strict));
  if (!path) {
    ShowRuntimeError("Appending to non-existing path.");
    return;
  }
  if (!source) {
    ShowRuntimeError("Appending a non-existing path.");
    return;
  }
  Path_AppendPath(path, source);
}

ZV_RESOURCE_BUILTIN(path_delete) {
  FixedArguments<1> a(argc, args);
  const int32_t path = Arg_GetPath(a.data(), 0, RefCheck::Strict);
  if (!Path_Exists(path)) {
    ShowRuntimeError("Trying to delete non-existing path.");
    BkValue_AssignReal(result, 0);
    return;
  }
  BkValue_AssignReal(result, Path_Delete(path) ? 1 : 0);
}
