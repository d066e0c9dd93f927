// The factorization, entry [1]: reads N, divides it by the table's primes in
// rank order while the square root of what is left allows, prints the prime
// powers on one line and asks for another N. One table pass per number, with
// the placement `saut`, so factoring also extends the table and its files.
//
// Shared registers: writes and reads `S` (what is left of N), `k`, `reste`,
// `rS`, `t`; sets `recalc` to 1 on entry, then to the answer of the repeat
// question. Reads `valeur0` and `valeur2`, sets `xn` around the reading of N.
#include "factor/decomp.h"

#include "shell/controle.h"
#include "shell/ecran.h"
#include "shell/registres.h"
#include "table/table.h"

#include <string>

RegistresDecomp decompo;

namespace {

// Appends one factor entry to both vectors and returns its index, `nf`.
size_t nouveauFacteur() {
  ++decompo.nf;
  decompo.Nfact.push_back(0);
  decompo.Nexpo.push_back(0);
  return static_cast<size_t>(decompo.nf);
}

void lireN() {
  saisie.message = " \n \n \n \t N ? : ";
  saisie.xn = 1;
  controle(9, saisie.message);
  partage.S = saisie.valeur0;
  saisie.xn = 0;
}

// The table cannot grow any more: what is left becomes the last factor,
// and the console's error stream says so when it is not a prime.
void garderLeReste() {
  size_t t = nouveauFacteur();
  decompo.Nfact[t] = -1;
  decompo.Nexpo[t] = 1;
  decompo.S2 = partage.S;
  partage.S = 1;
  if (!NTL::ProbPrime(decompo.S2))
    fichiers::signaler("Table des nombres premiers epuisee : le dernier facteur n'est pas decompose.");
}

// Tries the prime of rank `k`: either it exceeds the root of what is left,
// which is then the last factor, or it is divided out as often as it goes.
void essayerPremier() {
  decompo.expo = 0;
  ++partage.k;
  // Ranks 1 and 2 are always in memory; a rank beyond np is brought in.
  if (partage.k > 2 && partage.k > table.np && !table.premiersuivant()) {
    garderLeReste();
    return;
  }
  const int64_t p = table.Nprem[static_cast<size_t>(partage.k)];
  partage.reste = NTL::rem(partage.S, p);
  decompo.f = 0;
  NTL::SqrRoot(partage.rS, partage.S);
  if (p > partage.rS) {
    // Every smaller prime is divided out and S < p^2: S is prime.
    size_t t = nouveauFacteur();
    decompo.Nfact[t] = -1;
    decompo.Nexpo[t] = 1;
    decompo.S2 = partage.S;
    partage.S = 1;
    partage.reste = 1;
  }
  while (partage.reste == 0) {
    NTL::div(partage.S, partage.S, p);
    ++decompo.f;
    if (decompo.f == 1) decompo.Nfact[nouveauFacteur()] = p;
    ++decompo.expo;
    decompo.Nexpo[static_cast<size_t>(decompo.nf)] = decompo.expo;
    partage.reste = NTL::rem(partage.S, p);
  }
}

// The result line; nothing follows the last factor, not even a line feed.
void ecrireResultat() {
  ecran << " \n \n \t " << decompo.S1;
  if (decompo.nf == 1 && decompo.Nexpo[1] == 1) {
    ecran << "  est un nombre premier. ";
    return;
  }
  ecran << " =  ";
  for (partage.t = 1; partage.t <= decompo.nf; ++partage.t) {
    const size_t t = static_cast<size_t>(partage.t);
    ecran << "(";
    if (decompo.Nfact[t] == -1) ecran << decompo.S2;
    else ecran << decompo.Nfact[t];
    ecran << ")";
    if (decompo.Nexpo[t] != 1) ecran << "^" << decompo.Nexpo[t];
    if (partage.t < decompo.nf) ecran << " X ";
  }
}

void factoriserUnNombre() {
  lireN();
  partage.k = 0;
  decompo.nf = 0;
  decompo.S1 = partage.S;
  table.ouvrirtable(Placement::saut);
  while (partage.S != 1) essayerPremier();
  ecrireResultat();
  table.fermertable();
  table.fermerpasse();
}

}  // namespace

int decomp() {
  saisie.xn = 0;
  partage.recalc = 1;
  ecran << "\n" << std::string(107, '_')
        << " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
  while (partage.recalc == 1) {
    factoriserUnNombre();
    saisie.message = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";
    controle(1, saisie.message);
    partage.recalc = saisie.valeur2;
  }
  return 1;
}
