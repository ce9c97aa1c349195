#pragma once
// What the stand-in HEVC decoder of attrappe.cpp does before it paints, so a test can
// make it fail the way a real decoder can.

#include <functional>

namespace ostrel::imaging::attrappe {

// Called at the start of every HEVC picture on this thread; empty: nothing.
inline thread_local std::function<void()> VorDemBild;

}  // namespace ostrel::imaging::attrappe
