// Paths: point lists that instances follow, and the path table.
//
// A path is a list of control points {x, y, speed}. Kind 0 joins them with straight
// segments; kind 1 rounds them into a smooth curve: each inner point becomes the control
// of a quadratic curve between the midpoints of its two segments, subdivided at most
// `precision` levels deep (a level is skipped once a half is short), and the curve's own
// ends are not emitted. A closed path joins its last point back to its first. Positions
// along a path are relative: 0 the start, 1 the end, by distance travelled; speed is
// interpolated the same way. All of it is single precision, as scripts observe it.
//
// The table is a growable array of path pointers (an empty entry is null) with a count
// and a capacity, grown by half again, so a path's index never changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameDataChunk;
class CObjInstance;

struct PathPoint {
  float x = 0;
  float y = 0;
  float speed = 100;
};

struct PathComputedPoint {
  float x = 0;
  float y = 0;
  float speed = 100;
  float distance = 0;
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
  // Rebuilt from the points after every change: the polyline that sampling, following
  // and drawing use, each point with its distance from the first.
  std::vector<PathComputedPoint> computed;
  float length = 0;  // the last computed point's distance; 0 with fewer than two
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
void Path_FreeAll();
inline void Paths_FreeAll() { Path_FreeAll(); }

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
// Nothing unless 0 <= n <= number of points.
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
// Kind 0 or 1; any other value makes the path straight.
void Path_SetKind(CPath* path, int32_t kind);
void Path_SetClosed(CPath* path, bool closed);
// Precision is kept within 0 to 8 (0: a smooth path keeps only an open path's ends).
void Path_SetPrecision(CPath* path, int32_t precision);
int32_t Path_GetKind(const CPath* path);
bool Path_GetClosed(const CPath* path);
int32_t Path_GetPrecision(const CPath* path);
int32_t Path_GetNumber(const CPath* path);

// ---- Evaluation -----------------------------------------------------------------------------
// Rebuilds the drawn polyline and its lengths from the points and settings.
void Path_Rebuild(CPath* path);
double Path_GetLength(const CPath* path);
// The point at a relative position (clamped to 0..1): (0, 0, 100) on a path with no
// computed points, the first point on a path of length 0.
PathPoint Path_GetPosition(const CPath* path, double position);
// The control point n, or the shared default point (0, 0, speed 1) outside the list.
const PathPoint& Path_GetPoint(const CPath* path, int32_t n);
// x, y or speed at a relative position (clamped to 0..1) along the path.
double Path_GetX(const CPath* path, double position);
double Path_GetY(const CPath* path, double position);
double Path_GetSpeed(const CPath* path, double position);

// Positions of the line strip that draws the path: n = length / 4 (to nearest, ties to
// even) samples at fractions 0, 1/n, .. (n-1)/n, one more sample when closed; placed so
// that the start is at (x, y) unless `absolute`. Empty when n is 0.
std::vector<PathPoint> Path_DrawPositions(const CPath* path, float x, float y, bool absolute);

// ---- The game data file (path_chunk.cpp) --------------------------------------------------
// Reads the "PATH" chunk into the table (replacing what it held): a slot count, then one
// file offset per slot (0 = empty slot); a record is name offset, kind, closed,
// precision, point count, then x, y, speed floats per point. A record that does not fit
// in the file reports through GameData_Fail and answers false.
bool Path_LoadChunk(const GameDataChunk& chunk);

// ---- Instances on paths (path_follow.cpp) ------------------------------------------------
enum PathEndAction : int32_t {
  PATH_END_STOP = 0,
  PATH_END_RESTART = 1,
  PATH_END_CONTINUE = 2,
  PATH_END_REVERSE = 3,
};
// Starts the instance on a path (a negative index stops it). A missing path, or one of
// length 0, leaves it with none; so does a negative scale. A negative speed starts at the
// end. Relative: the path's first point is placed on the instance; otherwise the instance
// jumps to the path's start (its end for a negative speed) where the path lies.
void Instance_AssignPath(CObjInstance* instance, int32_t path, float speed, float scale, float orientation,
                         bool relative, int32_t endAction);
