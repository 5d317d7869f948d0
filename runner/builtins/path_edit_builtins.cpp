// Path edits: points, transforms and settings. A path that does not exist is left alone.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/instance/path.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// Reads the path (argument 1) and then the remaining N - 1 arguments; the edit runs
// only when the path exists.
template <int N, class Edit>
void EditPath(int argc, BkValue* args, Edit edit) {
  FixedArguments<N> a(argc, args);
  CPath* path = Path_GetByIndex(Arg_GetPath(a.data(), 0, RefCheck::Strict));
  edit(path, a.data());
}

}  // namespace

ZV_RESOURCE_BUILTIN(path_set_kind) {
  EditPath<2>(argc, args, [](CPath* p, BkValue* a) {
    const int32_t kind = BkGI32(a, 1);
    if (p) Path_SetKind(p, kind);
  });
}
ZV_RESOURCE_BUILTIN(path_set_closed) {
  EditPath<2>(argc, args, [](CPath* p, BkValue* a) {
    const bool closed = BkGB(a, 1);
    if (p) Path_SetClosed(p, closed);
  });
}
ZV_RESOURCE_BUILTIN(path_set_precision) {
  EditPath<2>(argc, args, [](CPath* p, BkValue* a) {
    const int32_t precision = BkGI32(a, 1);
    if (p) Path_SetPrecision(p, precision);
  });
}
ZV_RESOURCE_BUILTIN(path_add_point) {
  EditPath<4>(argc, args, [](CPath* p, BkValue* a) {
    const float x = BkGF(a, 1), y = BkGF(a, 2), speed = BkGF(a, 3);
    if (p) Path_AddPoint(p, x, y, speed);
  });
}
ZV_RESOURCE_BUILTIN(path_insert_point) {
  EditPath<5>(argc, args, [](CPath* p, BkValue* a) {
    const int32_t n = BkGI32(a, 1);
    const float x = BkGF(a, 2), y = BkGF(a, 3), speed = BkGF(a, 4);
    if (p) Path_InsertPoint(p, n, x, y, speed);
  });
}
ZV_RESOURCE_BUILTIN(path_change_point) {
  EditPath<5>(argc, args, [](CPath* p, BkValue* a) {
    const int32_t n = BkGI32(a, 1);
    const float x = BkGF(a, 2), y = BkGF(a, 3), speed = BkGF(a, 4);
    if (p) Path_ChangePoint(p, n, x, y, speed);
  });
}
ZV_RESOURCE_BUILTIN(path_delete_point) {
  EditPath<2>(argc, args, [](CPath* p, BkValue* a) {
    const int32_t n = BkGI32(a, 1);
    if (p) Path_DeletePoint(p, n);
  });
}
ZV_RESOURCE_BUILTIN(path_clear_points) {
  EditPath<1>(argc, args, [](CPath* p, BkValue*) {
    if (p) Path_ClearPoints(p);
  });
}
ZV_RESOURCE_BUILTIN(path_reverse) {
  EditPath<1>(argc, args, [](CPath* p, BkValue*) {
    if (p) Path_Reverse(p);
  });
}
ZV_RESOURCE_BUILTIN(path_mirror) {
  EditPath<1>(argc, args, [](CPath* p, BkValue*) {
    if (p) Path_Mirror(p);
  });
}
ZV_RESOURCE_BUILTIN(path_flip) {
  EditPath<1>(argc, args, [](CPath* p, BkValue*) {
    if (p) Path_Flip(p);
  });
}
ZV_RESOURCE_BUILTIN(path_rotate) {
  EditPath<2>(argc, args, [](CPath* p, BkValue* a) {
    const float angle = BkGF(a, 1);
    if (p) Path_Rotate(p, angle);
  });
}
ZV_RESOURCE_BUILTIN(path_rescale) {
  EditPath<3>(argc, args, [](CPath* p, BkValue* a) {
    const float xScale = BkGF(a, 1), yScale = BkGF(a, 2);
    if (p) Path_Rescale(p, xScale, yScale);
  });
}
ZV_RESOURCE_BUILTIN(path_shift) {
  EditPath<3>(argc, args, [](CPath* p, BkValue* a) {
    const float x = BkGF(a, 1), y = BkGF(a, 2);
    if (p) Path_Shift(p, x, y);
  });
}
