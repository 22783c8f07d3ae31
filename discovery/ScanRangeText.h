#pragma once
// The Scan page's address fields as text: "a.b.c.d" for the start and "c.d"
// for the end (which shares the start's first two octets).
#include <string>
#include "ScanSweep.h"

namespace corvane {

// Up to four numbers between dots, unchecked (a missing one reads as 0).
// The end takes its last two numbers; a single number is the fourth octet
// with the start's third.
struct TypedRange {
    long long start[4] = {0, 0, 0, 0};
    long long endC = 0;
    long long endD = 0;
};
TypedRange ParseTypedRange(const std::string& start, const std::string& end);
// False when the end lies before the start (third octets, or else fourth).
bool RangeInOrder(const TypedRange& typed);
// Each octet clamped to 0..255.
ScanRange ClampedRange(const TypedRange& typed);
std::string StartText(const ScanRange& r);
std::string EndText(const ScanRange& r);

// The first three octets of this computer's first own address (not
// loopback) with 1, and its third octet with 254; 127.0.0.x without one.
ScanRange DefaultScanRange();

} // namespace corvane
