#pragma once
// Counts heap allocations, so that "no allocation" is a figure and not a claim: a
// benchmark that links zuteilungen.cpp replaces the global operator new with one that
// counts every call here.

#include <atomic>

extern std::atomic<long> zuteilungen;
