// Shared set-up of the object-model tests: fresh variable tables, runtime errors shown
// (not thrown) and collected, and a collector teardown after each test that must leave
// no registered object behind.
#pragma once

#include <gtest/gtest.h>

#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/variables.h"
#include "support/error_capture.h"
#include "support/test_values.h"

class ObjectModelTest : public ::testing::Test {
 protected:
  ErrorCapture errors;

  void SetUp() override {
    // Tests elsewhere in the binary may leave objects registered; these tests count them.
    GC_ReleaseRoots();
    VariableTables_Init(8, 8);
    VariableTables_SetNewerFormat(true);
    GC_SetLoadingGameData(false);
    GC_ClearDroppedReferenceMark();
    g_CopyOnWriteEnabled = true;
    g_CurrentArrayOwner = 0;
    g_CurrentVariableOwner = nullptr;
    g_PendingIndexError = {};
    g_ErrorsSuppressed = false;
    g_ErrorPending = false;
  }

  void TearDown() override {
    EXPECT_EQ(g_GCContextStack.count, 0) << "unbalanced GC context pushes";
    g_GCContextStack.count = 0;
    g_ErrorsSuppressed = false;
    GC_ReleaseRoots();
    EXPECT_EQ(GCObjectTable_LiveCount(), 0);
  }

  static BkObjectBase* NewStruct() { return StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT); }
  static int32_t Id(const char* name) { return VariableName_GetOrAddId(name); }
};
