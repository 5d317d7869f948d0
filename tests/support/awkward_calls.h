// Feeding a builtin the awkward values a script can pass: for every argument count up to
// a limit and every awkward value, the value at every position at once, then at each
// position alone with `filler` elsewhere. Stops at the first fatal test failure.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "runner/value/value.h"

struct AwkwardCall {
  int argc = 0;
  size_t kind = 0;    // index of the awkward value
  int position = -1;  // -1: at every position
  BkValue** arguments = nullptr;
};

template <typename Visit>
void ForEachAwkwardCall(const std::vector<BkValue>& awkward, const BkValue& filler, int mostArguments,
                        Visit&& visit) {
  for (int argc = 0; argc <= mostArguments; ++argc) {
    for (size_t kind = 0; kind < awkward.size(); ++kind) {
      for (int position = -1; position < argc; ++position) {
        std::vector<BkValue> arguments(static_cast<size_t>(argc), filler);
        for (int i = 0; i < argc; ++i)
          if (position < 0 || i == position) arguments[static_cast<size_t>(i)] = awkward[kind];
        std::vector<BkValue*> pointers;
        for (BkValue& argument : arguments) pointers.push_back(&argument);
        visit(AwkwardCall{argc, kind, position, pointers.data()});
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}
