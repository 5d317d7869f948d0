// Paths: point lists that instances follow, and the path table.
//
// A path is a list of control points {x, y, speed}. Kind 0 joins them with straight
// segments; kind 1 rounds them into a smooth curve, each corner replaced by a quadratic
// curve between the midpoints of its two segments, drawn with 2^precision steps. A
// closed path joins its last point back to its first. Positions along a path are
// relative: 0 the start, 1 the end, by distance travelled; speed is interpolated the
// same way.
//
// The table is a growable array of path pointers (an empty entry is null) with a count
// and a capacity, grown by half again, so a path's index never changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PathPoint {
  float x = 0;
  float y = 0;
  float speed = 100;
};

enum PathKind : int32_t {
  PATH_KIND_STRAIGHT = 0,
  PATH_KIND_SMOOTH = 1,
};

struct CPath {
  std::string name;
  std::vector<PathPoint> points;
  int32_t kind = PATH_KIND_STRAIGHT;
  bool closed = true;
  int32_t precision = 4;
  // Built from the points: the drawn polyline and the distance at each of its points.
  std::vector<PathPoint> drawn;
  std::vector<double> distances;
  double length = 0;
};

// ---- The table ------------------------------------------------------------------------------
struct PathTable {
  CPath** entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
PathTable& Path_Table();
// Number of path slots: the bound for path references.
int32_t Path_GetCount();
// Number of non-null entries among the first count entries.
int32_t PathTable_CountLive();
// Start-up, before any path exists: forgets the array without freeing it (count kept).
void PathTable_Reset();
// Frees every path, the table and its names; pointer, capacity and count become 0.
void Paths_FreeAll();

CPath* Path_GetByIndex(int32_t index);
bool Path_Exists(int32_t index);
const char* Path_GetName(int32_t index);
int32_t Path_FindByName(const char* name);
void Path_ListIds(std::vector<int32_t>& out);
// A path under a name (game data, tests); its index.
int32_t Path_AddNamed(const char* name);
// An empty path named "__newpath<index>"; its index.
int32_t Path_Add();
// False when the source does not exist or the destination is out of range; raises
// "ERROR: Can not assign a path to itself!" when both are the same.
bool Path_Assign(int32_t destination, int32_t source);
// Frees the path and its name; false when there is none.
bool Path_Delete(int32_t index);
// A new path slot holding a copy; its index, -1 when the source does not exist.
int32_t Path_Duplicate(int32_t index);

// ---- Points and transforms (each rebuilds the drawn path) ----------------------------
void Path_AddPoint(CPath* path, float x, float y, float speed);
void Path_InsertPoint(CPath* path, int32_t n, float x, float y, float speed);
void Path_ChangePoint(CPath* path, int32_t n, float x, float y, float speed);
void Path_DeletePoint(CPath* path, int32_t n);
void Path_ClearPoints(CPath* path);
// Appends the source's points (nothing for null or an empty source).
void Path_AppendPath(CPath* path, const CPath* source);
// Reverse the point order; mirror horizontally and flip vertically about the centre of
// the points' bounding box; rotate (degrees, counter-clockwise on screen) and rescale
// about that centre; shift by an offset.
void Path_Reverse(CPath* path);
void Path_Mirror(CPath* path);
void Path_Flip(CPath* path);
void Path_Rotate(CPath* path, float angle);
void Path_Rescale(CPath* path, float xScale, float yScale);
void Path_Shift(CPath* path, float x, float y);
void Path_SetKind(CPath* path, int32_t kind);
void Path_SetClosed(CPath* path, bool closed);
// Precision is kept within 1 to 8.
void Path_SetPrecision(CPath* path, int32_t precision);
int32_t Path_GetKind(const CPath* path);
bool Path_GetClosed(const CPath* path);
int32_t Path_GetPrecision(const CPath* path);
int32_t Path_GetNumber(const CPath* path);

// ---- Evaluation -----------------------------------------------------------------------------
// Rebuilds the drawn polyline and its lengths from the points and settings.
void Path_Rebuild(CPath* path);
double Path_GetLength(const CPath* path);
// The control point n, or the shared default point (0, 0, speed 1) outside the list.
const PathPoint& Path_GetPoint(const CPath* path, int32_t n);
// x, y or speed at a relative position (clamped to 0..1) along the path.
double Path_GetX(const CPath* path, double position);
double Path_GetY(const CPath* path, double position);
double Path_GetSpeed(const CPath* path, double position);
