// Allocation failures made into std::bad_alloc (see epuisement.h).
#include "console/epuisement.h"

#include "console/erreur.h"
#include "console/interruption.h"

#include <NTL/tools.h>
#include <flint/flint.h>
#include <gmp.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace epuisement {

namespace {

// A zero size may come back null from malloc without any failure.
void* verifie(void* p, size_t octets) {
  if (p == nullptr && octets != 0) throw std::bad_alloc();
  return p;
}

void* allouer(size_t octets) { return verifie(std::malloc(octets), octets); }
void* reallouer(void* p, size_t octets) { return verifie(std::realloc(p, octets), octets); }
void* allouerZeros(size_t nombre, size_t taille) { return verifie(std::calloc(nombre, taille), nombre * taille); }
void liberer(void* p) { std::free(p); }

// GMP's signatures carry the old sizes, which malloc does not need.
void* reallouerGmp(void* p, size_t, size_t octets) { return reallouer(p, octets); }
void libererGmp(void* p, size_t) { std::free(p); }

// NTL's errors that say a ZZ or a vector cannot be had; the others are
// faults, which end the program as NTL always did.
bool manqueDeMemoire(const char* texte) {
  return std::strcmp(texte, "out of memory") == 0 || std::strcmp(texte, "size too big in _ntl_gsetlength") == 0;
}

void erreurNtl(const char* texte) {
  if (manqueDeMemoire(texte)) throw std::bad_alloc();
  erreur::ligne(texte);
}

}  // namespace

void installer() {
  // The blocks of long numbers are mapped apart and given back whole when
  // freed, so that memory a command took, or failed to take, is the next
  // command's again: above this size glibc would otherwise raise its own
  // threshold and keep them in a heap that seldom shrinks. Under a capped
  // address space, from its first size on: the lots of the table's work
  // ahead (half a megabyte and more) are then given back when it gives way.
  rlimit adresses{};
  const bool plafonne = getrlimit(RLIMIT_AS, &adresses) == 0 && adresses.rlim_cur != RLIM_INFINITY;
  mallopt(M_MMAP_THRESHOLD, plafonne ? 128 << 10 : 1 << 20);
  // Each thread's heap of its own reserves 64 MB of address space: under a
  // capped address space the computing threads would take it all before
  // computing anything. They share the main heap then.
  if (plafonne) mallopt(M_ARENA_MAX, 1);
  mp_set_memory_functions(allouer, reallouerGmp, libererGmp);
  __flint_set_memory_functions(allouer, allouerZeros, reallouer, liberer);
  surCeFil();
}

void surCeFil() { NTL::ErrorMsgCallback = erreurNtl; }

void signaler() { interruption::abandonner(message); }

}  // namespace epuisement
