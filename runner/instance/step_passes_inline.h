// The walks that every pass shares, inline so that each pass's visit is inlined too.
#pragma once

#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_list.h"
#include "runner/instance/object_lists.h"
#include "runner/instance/object_table.h"

template <typename Visit>
void EventPass_ForEachInstance(int32_t type, int32_t subtype, uint64_t passStamp, Visit&& visit) {
  const EventObjectList& objects = ObjectLists_Get(type, subtype);
  for (int32_t k = 0; k < objects.count; ++k) {
    ObjectRecord* record = Object_GetRecord(objects.objects[k]);
    if (!record) continue;
    // Handlers may append instances (skipped by their stamp) or take them out of the
    // list while it is walked: the cursor stays on the list either way.
    InstanceListCursor cursor(&record->instances);
    for (CObjInstance* instance = cursor.Current(); instance; cursor.Advance(), instance = cursor.Current())
      if (EventPass_Visits(instance, passStamp)) visit(instance);
  }
}
