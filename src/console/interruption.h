// A request to abandon the command being run, as a person at the console
// makes it with Ctrl-C. Long loops ask it between two steps, where stopping
// leaves everything whole: `verifier` then throws `CommandeInterrompue`,
// which the dialogue catches where its command ends, so that the table passes
// on the way are closed as after a finished pass.
//
// Ctrl-C sets the request; the next question asked clears it. Ctrl-C while a
// question waits for its answer ends the program as SIGINT always did
// (killed by the signal: status 130 in a shell), with nothing lost: no pass
// is open then. So does a second Ctrl-C within a second of the first while
// the command has not stopped yet: the program ends where the command's pass
// has been recorded, or a second later if the work does not reach a place
// where it asks (the files are then as after a kill: whole, with at most
// some primes after the count, which the next run takes back).
//
// SIGTERM and SIGHUP end the program the same way, at once at a question,
// else once the command has stopped and its pass is recorded (the count
// then matches the values on disk, and the children are ended): killed by
// that signal, as a shell or a service manager expects. So does a write that
// standard output refuses (sortieImpossible), with status 1.
#pragma once

#include <atomic>
#include <string_view>

// Thrown by `interruption::verifier` when the command is to be abandoned.
struct CommandeInterrompue {};

namespace interruption {

namespace etat {
// Set by the SIGINT handler, cleared by the next question.
inline std::atomic<bool> demande{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the SIGINT handler sets it");
}  // namespace etat

// True once the person has asked to abandon the current command.
inline bool demandee() { return etat::demande.load(std::memory_order_relaxed); }

[[noreturn]] void lever();

// Throws CommandeInterrompue when the command is to be abandoned. Cheap
// enough to call at every step of a loop: one relaxed load.
inline void verifier() {
  if (demandee()) lever();
}

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (at start-up).
void installer();

// Clears the request: a new question is being asked.
void effacer();

// Where a dialogue caught CommandeInterrompue: what the command wrote so far
// reaches the screen, then one line on standard error says that the command
// was interrupted, and the request is cleared.
void annoncer();

// Where a command run from the shell caught CommandeInterrompue, its passes
// recorded: what it wrote so far reaches the screen, and the program ends by
// the signal that asked (SIGINT for Ctrl-C, SIGTERM, SIGHUP), as a shell
// expects of a command it interrupted (status 130, 143, 129).
[[noreturn]] void terminer();

// Where a command run from the shell, or --help, has done its work: what it
// wrote reaches standard output, and when the end was asked meanwhile (a
// signal that came after the work's last step, or standard output that
// refused a write), the program ends as asked rather than with a status of
// success.
void conclure();
// Standard output refused a write (errno `erreur`): nothing more will be
// seen, so the program ends as SIGTERM ends it, at once at a question, else
// once the command under way has stopped and its pass is recorded, with
// status 1 and one line on standard error saying why. A closed pipe ends it
// quietly, by SIGPIPE, as the signal itself would have (when it is not
// ignored, the write never returns).
void sortieImpossible(int erreur);

// Where a dialogue gives its command up for another cause than Ctrl-C
// (memory that cannot be had, a factorization that does not check): what
// the command wrote so far reaches the screen, then `raison` on one line of
// standard error (erreur::ligne).
void abandonner(std::string_view raison);

// While one lives, a question waits for its answer: Ctrl-C ends the program.
class AttenteReponse {
public:
  AttenteReponse();
  ~AttenteReponse();
  AttenteReponse(const AttenteReponse&) = delete;
  AttenteReponse& operator=(const AttenteReponse&) = delete;
};

// While one lives, the data files are being brought to a consistent state
// (an abandoned pass being recorded): the end asked by a second Ctrl-C waits
// for the end of it.
class Enregistrement {
public:
  Enregistrement();
  ~Enregistrement();
  Enregistrement(const Enregistrement&) = delete;
  Enregistrement& operator=(const Enregistrement&) = delete;
};

}  // namespace interruption
