#pragma once
#include <string>

namespace corvane {

// The folder of the running program, from /proc/self/exe; empty when it
// cannot be read. Callers refuse rather than fall back to the current folder,
// which would run or read whatever lies there.
std::string ProgramFolder();

} // namespace corvane
