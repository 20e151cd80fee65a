#pragma once
// The caption and identifiers of the reference program's one dialog; the
// bench driver finds and reads it by the same names.

#define REFERENCE_CAPTION "lapwatch reference"
#define IDD_REFERENCE 100
#define IDC_REFERENCE_CLOCK 101    // the running segment's time, rewritten every tick
#define IDC_REFERENCE_SEGMENT 102  // "<number> MM:SS.hh" of the segment closed last
#define IDC_REFERENCE_TAKE 103     // takes the focus, like the stopwatch's take-time button
