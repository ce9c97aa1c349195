#pragma once
// The pixel limit of the fuzz targets that decode the newer formats. A legal picture at
// the built-in limit (8000 x 8000) costs 30 s to minutes in this instrumented build (each
// target names its figures), far past the time-out per input, while 4 megapixels stay
// within it. So these targets lower the limit every decoder keeps, once for the process,
// instead of skipping large claims in front of the decoder: a claim above it still
// reaches the decoder's own refusal, which must come before the decoder allocates for the
// picture: each such target's options set libFuzzer's limit on one allocation to 512 MB,
// eight times a 4-megapixel picture in four float channels (64 MB), so one that allocates
// for what its bytes cannot back fails the target. Include this in one file per target:
// it is the target's libFuzzer start.

#include <cstdint>

#include "imaging/jpeg/bildgrenze.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ostrel::imaging::SetzeBildpunktgrenze(4'000'000);
  return 0;
}
