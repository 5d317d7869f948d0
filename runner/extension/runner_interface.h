// BkRunnerInterface: the one record of entry points a native extension library gets.
//
// A library cannot link against the runner, so its entry point
//   void BkExtensionInitialise(const BkRunnerInterface* runner, size_t size);
// receives this record (100 pointer-sized slots, 800 bytes, in this fixed order) and
// calls the runner only through it. The layout is an interface: slots are never moved,
// and this header needs nothing of the runner, so a library can include it as it is.
//
// Entries whose subsystem this runner does not have yet (HTTP, sprites, asynchronous
// events, ds_maps and ds_lists, buffers, the file sandbox and the save area) point at
// functions that write "<entry> is not available" to the debug console and answer a
// neutral value: false, -1 for an index, null, or an empty text.
#pragma once

#include <cstddef>
#include <cstdint>

struct BkValue;
class CObjInstance;
class BkObjectBase;
class Mutex;

// What an HTTP request's completion and clean-up receive (slots 33 to 37).
using BkHttpCompletion = int32_t (*)(void* request, void* data, int32_t* outMap);
using BkHttpCleanup = void (*)(void* request);

struct BkRunnerInterface {
  void (*DebugConsoleWrite)(const char* format, ...);                          // 0
  void (*ReleaseConsoleWrite)(const char* format, ...);                        // 1
  void (*ShowMessage)(const char* text);                                       // 2
  void (*ReportError)(const char* format, ...);                                // 3
  void* (*MemAlloc)(size_t size);                                              // 4
  void* (*MemRealloc)(void* block, size_t size);                               // 5
  void (*MemFree)(void* block);                                                // 6
  char* (*StrDup)(const char* text);                                           // 7
  bool (*ArgBool)(BkValue* args, int index);                                   // 8
  float (*ArgFloat)(BkValue* args, int index);                                 // 9
  double (*ArgReal)(BkValue* args, int index);                                 // 10
  int32_t (*ArgInt32)(BkValue* args, int index);                               // 11
  uint32_t (*ArgUInt32)(BkValue* args, int index);                             // 12
  int64_t (*ArgInt64)(BkValue* args, int index);                               // 13
  void* (*ArgPointer)(BkValue* args, int index);                               // 14
  intptr_t (*ArgPointerOrInt)(BkValue* args, int index);                       // 15
  const char* (*ArgString)(BkValue* args, int index);                          // 16
  bool (*ValueToBool)(const BkValue* value);                                   // 17
  double (*ValueToReal)(const BkValue* value);                                 // 18
  int64_t (*ValueToPointer)(const BkValue* value);                             // 19
  int64_t (*ValueToInt64)(const BkValue* value);                               // 20
  int32_t (*ValueToInt32)(const BkValue* value);                               // 21
  uint32_t (*ValueHash)(const BkValue* value);                                 // 22
  void (*SlotWrite)(BkValue* slot, const BkValue* source, BkObjectBase* self, int32_t index);  // 23
  bool (*SlotRead)(BkValue* destination, BkValue* slot, BkObjectBase* self, int32_t index, bool prepareForWrite,
                   bool grow);                                                 // 24
  void (*ValueCopy)(BkValue* destination, const BkValue* source);              // 25
  int32_t (*ValueKind)(const BkValue* value);                                  // 26
  void (*ValueFree)(BkValue* value);                                           // 27
  void (*ValueSetString)(BkValue* value, const char* text);                    // 28
  void (*ValueSetRealArray)(BkValue* value, int32_t count, const double* reals);  // 29
  int32_t (*ScriptFind)(const char* name);                                     // 30
  bool (*ScriptCall)(int32_t index, CObjInstance* self, CObjInstance* other, int32_t count, BkValue* result,
                     BkValue* args);                                           // 31
  int32_t (*FunctionFind)(const char* name);                                   // 32
  void (*HttpGet)(const char* url, BkHttpCompletion completion, BkHttpCleanup cleanup, void* data);  // 33
  void (*HttpPost)(const char* url, const char* body, BkHttpCompletion completion, BkHttpCleanup cleanup,
                   void* data);                                                // 34
  void (*HttpRequest)(const char* url, const char* method, const char* headers, const void* body,
                      BkHttpCompletion completion, BkHttpCleanup cleanup, void* data, int32_t bodySize);  // 35
  int32_t (*SpriteAddCompletion)(void* request, void* data, int32_t* outMap);  // 36
  void (*SpriteAddCleanup)(void* request);                                     // 37
  void* (*SpriteAddPrepare)(int32_t* outSprite, int32_t xOrigin, int32_t yOrigin, int32_t images,
                            int32_t flags);                                    // 38
  int64_t (*TimeMicroseconds)();                                               // 39
  void (*SleepMicroseconds)(int64_t microseconds, bool precise);               // 40
  Mutex* (*MutexCreate)(const char* name);                                     // 41
  void (*MutexDestroy)(Mutex* mutex);                                          // 42
  void (*MutexLock)(Mutex* mutex);                                             // 43
  void (*MutexUnlock)(Mutex* mutex);                                           // 44
  void (*AsyncPostMap)(int32_t map, int32_t subtype);                          // 45
  void (*AsyncPostMapBuffer)(int32_t map, int32_t buffer, int32_t subtype);    // 46
  int32_t (*DsMapCreate)(int32_t count, ...);                                  // 47
  bool (*DsMapAddReal)(int32_t map, const char* key, double value);            // 48
  bool (*DsMapAddString)(int32_t map, const char* key, const char* value);     // 49
  bool (*DsMapAddInt64)(int32_t map, const char* key, int64_t value);          // 50
  bool (*BufferGetContent)(int32_t buffer, void** outBlock, int32_t* outSize); // 51
  int32_t (*BufferWriteContent)(int32_t buffer, int32_t offset, const void* data, int32_t size, bool flagA,
                                bool flagB);                                   // 52
  int32_t (*BufferCreate)(int32_t size, int32_t kind, int32_t alignment);      // 53
  const int32_t* zeroValue;                                                    // 54 (data)
  int32_t* asyncRequestIdCounter;                                              // 55 (data)
  int32_t (*DsListCreate)();                                                   // 56
  void (*DsMapAddList)(int32_t map, const char* key, int32_t list);            // 57
  void (*DsListAddMap)(int32_t list, int32_t map);                             // 58
  void (*DsMapClear)(int32_t map);                                             // 59
  void (*DsListClear)(int32_t list);                                           // 60
  bool (*BundleFileExists)(const char* name);                                  // 61
  bool (*BundleFileName)(char* buffer, int32_t size, const char* name);        // 62
  bool (*SaveFileExists)(const char* name);                                    // 63
  bool (*SaveFileName)(char* buffer, int32_t size, const char* name);          // 64
  bool (*Base64Encode)(const void* data, size_t size, char* outText, size_t outSize);  // 65
  void (*DsListAddInt64)(int32_t list, int64_t value);                         // 66
  bool (*SandboxAddReadDirectory)(const char* path);                           // 67
  bool (*SandboxAddReadFile)(const char* path);                                // 68
  bool (*SandboxAddWriteDirectory)(const char* path);                          // 69
  bool (*SandboxAddWriteFile)(const char* path);                               // 70
  const char* (*ValueKindName)(const BkValue* value);                          // 71
  void (*DsMapAddBool)(int32_t map, const char* key, bool value);              // 72
  void (*DsMapAddValue)(int32_t map, const char* key, const BkValue* value);    // 73
  void (*DsMapDestroy)(int32_t map);                                           // 74
  void (*StructCreate)(BkValue* out);                                          // 75
  void (*StructAddBool)(BkValue* structValue, const char* name, bool value);   // 76
  void (*StructAddReal)(BkValue* structValue, const char* name, double value); // 77
  void (*StructAddInt32)(BkValue* structValue, const char* name, int32_t value);  // 78
  void (*StructAddValue)(BkValue* structValue, const char* name, const BkValue* value);  // 79
  void (*StructAddString)(BkValue* structValue, const char* name, const char* value);  // 80
  bool (*SandboxReadDirectoryCovers)(const char* path);                        // 81
  bool (*SandboxWriteAllows)(const char* path);                                // 82
  void (*SandboxPushRead)(const char* path, bool isDirectory);                 // 83
  int32_t (*PathIsDirectory)(const char* path);                                // 84
  void* (*BufferGet)(int32_t buffer);                                          // 85
  int32_t (*BufferPosition)(void* buffer);                                     // 86
  void* (*BufferData)(void* buffer);                                           // 87
  const char* (*SaveAreaPrefix)();                                             // 88
  void (*StructAddInt)(BkValue* structValue, const char* name, int32_t value); // 89
  void (*StructAddInt64)(BkValue* structValue, const char* name, int64_t value);  // 90
  BkValue* (*StructFindMember)(BkValue* structValue, const char* name);        // 91
  int32_t (*StructMemberNames)(BkValue* structValue, const char** outNames, int32_t* inOutCount);  // 92
  BkValue* (*ArgStruct)(BkValue* args, int index);                             // 93
  void (*ExtOptionValue)(BkValue* out, const char* extension, const char* option);  // 94
  const char* (*ExtOptionText)(const char* extension, const char* option);     // 95
  double (*ExtOptionReal)(const char* extension, const char* option);          // 96
  int32_t (*HeaderFlag)();                                                     // 97
  int32_t (*ArrayLength)(const BkValue* value);                                // 98
  const char* (*ExtVersion)(const char* extension);                            // 99
};

static_assert(sizeof(BkRunnerInterface) == 800, "the record is 100 pointer-sized slots");

// What a "RegisterCallbacks" export receives: post an asynchronous event, make a ds_map
// with entries, add a real and add a string to a ds_map.
struct RunnerCallbackSet {
  void* postAsyncEvent;
  void* dsMapCreate;
  void* dsMapAddReal;
  void* dsMapAddString;
};

#ifndef ZV_EXTENSION_LIBRARY
// A record with every slot filled (the loader fills a fresh one per library).
void RunnerInterface_Fill(BkRunnerInterface& record);
RunnerCallbackSet RunnerInterface_Callbacks();
// The slots that only report "not available" in this runner, by name.
const char* const* RunnerInterface_UnavailableNames(int32_t* count);
#endif
