// The table pass of a command that is abandoned halfway (Ctrl-C): whatever
// leaves the scope of the guard by an exception records the pass and closes
// it on the way out, as a finished pass would have been, so that the primes
// brought in so far stay in memory, in liste2.txt and in NN2.txt, and no
// worker goes on with the work ahead of it.
#pragma once

#include "console/interruption.h"
#include "table/table.h"

#include <exception>

class GardePasse {
public:
  // Placed just after `ouvrirtable`.
  GardePasse() : exceptions_(std::uncaught_exceptions()) {}
  ~GardePasse() {
    if (std::uncaught_exceptions() <= exceptions_) return;  // the command closes it itself
    interruption::Enregistrement enregistrement;
    table.fermertable();
    table.fermerpasse();
    table.laisserLesCalculsAnticipes();
  }
  GardePasse(const GardePasse&) = delete;
  GardePasse& operator=(const GardePasse&) = delete;

private:
  int exceptions_;
};
