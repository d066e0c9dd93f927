// PARI's factorization, for the sieve's child process: below about 55
// digits PARI's MPQS, single-threaded, ends before FLINT's qsieve on any
// number of threads (see bibliotheques.h).
#pragma once

#include <string>
#include <vector>

// The prime factors of n (decimal), each once per multiplicity, by PARI's
// Z_factor. Sets PARI up on first use: only for a process of its own.
std::vector<std::string> facteursPari(const std::string& n);
