#pragma once
// Hot loops written for the vectoriser are built twice on x86-64, for AVX2 and the
// baseline, and the loader picks one; elsewhere they are plain functions.

// Not under ThreadSanitizer: the loader runs the clones' resolvers before the sanitizer's
// runtime is up, and the program dies before main. Nor in clang's AddressSanitizer
// builds: clang instruments the resolver, which the loader calls while the shared
// library holding it is still being relocated (its instrumentation reads an address not
// yet relocated); the clones are the same source, whose accesses the baseline's checks see.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define OSTREL_JPEG_OHNE_KLONE 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define OSTREL_JPEG_OHNE_KLONE 1
#endif

#if defined(__x86_64__) && defined(__has_attribute) && !defined(OSTREL_JPEG_OHNE_KLONE)
#if __has_attribute(target_clones)
#define OSTREL_JPEG_KLONE __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef OSTREL_JPEG_KLONE
#define OSTREL_JPEG_KLONE
#endif
