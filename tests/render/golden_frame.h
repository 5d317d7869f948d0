// Golden frames: a frame read back from the frame render target compared with a reference
// PNG kept in tests/render/golden.
//
// Each channel of each pixel may differ by the tolerance (software rasterisers round
// edges and blends a little differently). On a difference the actual frame and a
// difference image (mismatching pixels red on a dimmed copy of the reference) are written
// into the build folder and the comparison fails naming them. A missing reference is
// written from the actual frame and the comparison fails, saying it was made and must be
// looked at by eye before it is committed: a reference is never rewritten to make a
// failing comparison pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Pixels red in the lowest byte, rows top to bottom.
::testing::AssertionResult MatchesGoldenFrame(const std::string& name, const std::vector<uint32_t>& pixels,
                                              int32_t width, int32_t height, int tolerance = 3);
// The whole frame render target, read back through the texture readback.
std::vector<uint32_t> ReadFrameTarget(int32_t width, int32_t height);
