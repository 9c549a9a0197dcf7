#pragma once
/// What the benchmarks found beyond their timings, for the summary that decides the exit status.

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace sl::bench {

/// Heap allocations made through `new` since the program started.
long Allocations();

/// Failed checks, one line each.
std::vector<std::string>& Failures();

/// Checks the chapters' figures (milliseconds by benchmark name) against their targets.
void CheckChapters(const std::map<std::string, double>& milliseconds);

}  // namespace sl::bench
