#pragma once
// Runs the built program the way a user in a terminal does, for the tests
// that check Corvane from its command line.
#include <string>
#include <vector>

namespace corvane::test {

struct ProgramRun {
    int status = -1;   // exit status; -1 when it did not exit normally (or was killed at the limit)
    std::string out;
    std::string err;
};

// Runs <bin>/corvane (CORVANE_BIN_DIR) with `args`, user and machine-wide
// settings in a fresh folder of its own, and no display. `prefix` runs it through other programs
// first (ip netns exec …, setpriv …). Killed after `limitSeconds`.
ProgramRun RunCorvane(const std::vector<std::string>& args, const std::vector<std::string>& prefix = {},
                      int limitSeconds = 60);

} // namespace corvane::test
