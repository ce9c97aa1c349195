#pragma once
// Counts heap allocations, so that "no allocation" is a figure and not a claim: a
// benchmark that links zuteilungen.cpp replaces the global operator new with one that
// counts every call here.

#include <atomic>

#include <cstddef>

extern std::atomic<long> zuteilungen;
// Bytes asked for in all, and the largest single request (a test may reset it), so a
// refused file can show it allocated nothing of what its header claims.
extern std::atomic<std::size_t> zuteilungsBytes;
extern std::atomic<std::size_t> groessteZuteilung;
