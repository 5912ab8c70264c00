// A program's start as the X server sees it: from the fork until its
// top-level windows are mapped, and its peak memory until then and over a
// short while after (work a program leaves until its windows are up still
// counts there).
#pragma once

#include <cstdint>

// The monotonic clock in nanoseconds.
int64_t NowNs();

struct TOutsideStart {
    double mappedMs = 0;  // 0 when the windows did not appear in time
    double peakKiB = 0;         // the peak resident size until the windows were mapped
    double settledPeakKiB = 0;  // the same until kSettleMs after that
};

constexpr int kSettleMs = 500;

// Starts `program` (no arguments) in `directory` on $DISPLAY, waits until
// `windows` top-level windows have been mapped, lets it run kSettleMs more,
// then kills it.
TOutsideStart StartUntilMapped(const char* program, int windows, const char* directory);
