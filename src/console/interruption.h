// A request to abandon the command being run, as a person at the console
// makes it. Long loops ask it between two steps, where stopping leaves
// everything whole.
#pragma once

namespace interruption {

// True once the person has asked to abandon the current command.
bool demandee();

}  // namespace interruption
