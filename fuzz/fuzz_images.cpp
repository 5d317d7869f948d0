// The libFuzzer entry of the stored-image decoders (see image_harness.h). A crash, a read
// outside the input or the decoded pixels, or a leak here is a decoder fault; a refused
// image is not.
#include <cstddef>
#include <cstdint>

#include "fuzz/image_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageHarness_Decode(data, size);
  return 0;
}
