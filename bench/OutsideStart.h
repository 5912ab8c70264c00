// A program's start as the X server sees it: from the fork until its
// top-level windows are mapped, and its peak memory until then.
#pragma once

struct TOutsideStart {
    double mappedMs = 0;  // 0 when the windows did not appear in time
    double peakKiB = 0;
};

// Starts `program` (no arguments) in `directory` on $DISPLAY, waits until
// `windows` top-level windows have been mapped, then kills it.
TOutsideStart StartUntilMapped(const char* program, int windows, const char* directory);
