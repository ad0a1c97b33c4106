// The stand-in's replay of a real log of the packaging tool at the tool's own pace: each line
// is written to standard error when the milliseconds it begins with have passed since the
// replay began, divided by speed so that a build of half a minute takes a few seconds. A line
// without its own stamp (the lines of a listing) follows the one before at once.
#pragma once

#include <functional>
#include <string>

namespace stand_in_replay {

struct settings {
    std::string log;     // the log's bytes, line ends as the tool wrote them
    long speed = 1;      // how many times faster than the tool
    std::string hold_at; // a line containing this waits for the test's say-so first
    // Waits for the say-so to write the n-th line that holds (from 0); the time it takes is
    // not counted as the tool's.
    std::function<void(int)> wait_for_release;
};

// Writes the log, flushing each line as it goes.
void replay(const settings& how);

} // namespace stand_in_replay
