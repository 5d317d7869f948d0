// Numbers read straight from where compiled code names them (a variable of self or of
// the global object, a member, an element, a run-time key, a builtin variable), as the
// same conversion a Value copy would make, without writing the copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "support/error_capture.h"

using namespace zvk;

namespace {

VarLink v_readDepth{"depth"};
VarLink v_layers{"layers"};
VarLink v_flag{"flag"};
VarLink v_never{"neverWritten"};
BuiltinVarLink b_readRoomSpeed{"room_speed"};

class CompiledNumberReads : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }
};

struct ReadCase {
  const char* place;
  std::function<double()> real;
  std::function<int32_t()> integer;
  std::function<Value()> copy;  // the old way: a Value made first
};

TEST_F(CompiledNumberReads, EveryPlaceReadsAsItsValueWould) {
  Self self(g_GlobalObject);
  self[v_readDepth] = 7.75;
  self[v_flag] = true;
  self[v_layers] = NewArray({Value(1.5), Value(int64_t{-9})});
  self[b_readRoomSpeed] = 30;
  Value vein = NewStruct({{&v_readDepth, Value(-2.5)}});
  Value layers = self[v_layers];

  const ReadCase cases[] = {
      {"variable of self", [&] { return self[v_readDepth].Real(); }, [&] { return self[v_readDepth].Int(); },
       [&] { return Value(self[v_readDepth]); }},
      {"a bool variable", [&] { return self[v_flag].Real(); }, [&] { return self[v_flag].Int(); },
       [&] { return Value(self[v_flag]); }},
      {"global variable", [&] { return global[v_readDepth].Real(); }, [&] { return global[v_readDepth].Int(); },
       [&] { return Value(global[v_readDepth]); }},
      {"member", [&] { return vein[v_readDepth].Real(); }, [&] { return vein[v_readDepth].Int(); },
       [&] { return Value(vein[v_readDepth]); }},
      {"element", [&] { return layers[0].Real(); }, [&] { return layers[0].Int(); }, [&] { return Value(layers[0]); }},
      {"int64 element", [&] { return layers[1].Real(); }, [&] { return layers[1].Int(); },
       [&] { return Value(layers[1]); }},
      {"element of a variable", [&] { return self[v_layers][0].Real(); }, [&] { return self[v_layers][0].Int(); },
       [&] { return Value(self[v_layers][0]); }},
      {"member by run-time name", [&] { return vein["depth"_s].Real(); }, [&] { return vein["depth"_s].Int(); },
       [&] { return Value(vein["depth"_s]); }},
      {"builtin variable", [&] { return self[b_readRoomSpeed].Real(); }, [&] { return self[b_readRoomSpeed].Int(); },
       [&] { return Value(self[b_readRoomSpeed]); }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.place);
    const Value copied = c.copy();
    EXPECT_EQ(c.real(), copied.Real());
    EXPECT_EQ(c.integer(), copied.Int());
  }
  EXPECT_EQ(self[v_readDepth].Real(), 7.75);
  EXPECT_EQ(layers[1].Int(), -9);
  EXPECT_EQ(self[b_readRoomSpeed].Int(), 30);
}

TEST_F(CompiledNumberReads, MissingPlacesReadAsUndefinedDoesWithTheSameError) {
  ErrorCapture errors;
  Value layers = NewArray({Value(1)});
  Value vein = NewStruct();
  Value notAnArray = 3.0;
  const ReadCase cases[] = {
      {"past the end", [&] { return layers[5].Real(); }, [&] { return layers[5].Int(); }, [&] { return Value(layers[5]); }},
      {"a negative index", [&] { return layers[-1].Real(); }, [&] { return layers[-1].Int(); },
       [&] { return Value(layers[-1]); }},
      {"a member never written", [&] { return vein[v_readDepth].Real(); }, [&] { return vein[v_readDepth].Int(); },
       [&] { return Value(vein[v_readDepth]); }},
      {"a run-time name never written", [&] { return vein["depth"_s].Real(); }, [&] { return vein["depth"_s].Int(); },
       [&] { return Value(vein["depth"_s]); }},
      {"an element of a number", [&] { return notAnArray[0].Real(); }, [&] { return notAnArray[0].Int(); },
       [&] { return Value(notAnArray[0]); }},
      {"a variable never written", [&] { return global[v_never].Real(); }, [&] { return global[v_never].Int(); },
       [&] { return Value(global[v_never]); }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.place);
    errors.clear();
    const double real = c.real();
    const std::vector<std::string> realInPlace = errors.messages();
    errors.clear();
    EXPECT_EQ(real, c.copy().Real());
    EXPECT_EQ(realInPlace, errors.messages());
    EXPECT_FALSE(realInPlace.empty()) << "a missing place is reported";

    errors.clear();
    const int32_t integer = c.integer();
    const std::vector<std::string> intInPlace = errors.messages();
    errors.clear();
    EXPECT_EQ(integer, c.copy().Int());
    EXPECT_EQ(intInPlace, errors.messages());
  }
}

}  // namespace
