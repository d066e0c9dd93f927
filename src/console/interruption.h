// A request to abandon the command being run, as a person at the console
// makes it. Long loops ask it between two steps, where stopping leaves
// everything whole: `verifier` then throws `CommandeInterrompue`, which the
// dialogue catches where its command ends, so that the table passes on the
// way are closed as after a finished pass.
#pragma once

// Thrown by `interruption::verifier` when the command is to be abandoned.
struct CommandeInterrompue {};

namespace interruption {

// True once the person has asked to abandon the current command.
bool demandee();

// Throws CommandeInterrompue when the command is to be abandoned. Cheap
// enough to call at every step of a loop.
void verifier();

}  // namespace interruption
