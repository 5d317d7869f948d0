// The stored-image decoders as the fuzz target, the fuzz test and the corpus check drive
// them: any bytes through every header reader and decoder (each refuses other kinds at
// once), the decoded pixels read to their last byte, and small results made into
// bitmaps with the background treatment. Messages and error reports are silenced, and
// the image size limit is lowered while an input runs, so that an input that claims a
// huge image costs no more memory than the fuzzer allows.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes one input; true when some decoder made pixels of it or a header reader took it.
bool ImageHarness_Decode(const uint8_t* data, size_t size);
