// Struct set-up shared by the runtime and the value core: the constructor protocol
// (`new` notes a pending constructor, which the constructor's body takes), class names,
// and the plain, method and locals objects.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

void Constructor_NoteNew();
// Reports "calling a constructor directly" when no `new` is pending; links the static struct.
void Constructor_Begin(BkObjectBase* self, BkObjectBase* staticObject);
extern int32_t g_PendingConstructorCount;
// Names the class once; a named object keeps its name.
void Struct_SetClassName(BkObjectBase* object, const char* name);
BkObjectBase* MethodObject_Create();
void Struct_InitPlainObject(BkValue& structValue);
BkObjectBase* LocalsObject_Create(int32_t count);
