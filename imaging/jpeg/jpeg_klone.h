#pragma once
// Hot loops written for the vectoriser are built twice on x86-64, for AVX2 and the
// baseline, and the loader picks one; elsewhere they are plain functions.

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define OSTREL_JPEG_KLONE __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef OSTREL_JPEG_KLONE
#define OSTREL_JPEG_KLONE
#endif
