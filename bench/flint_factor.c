/* The peer of the bench's factorization runs: FLINT's fmpz_factor on each
 * number read from standard input (one a line), on the threads given as the
 * first argument; "qsieve" as the second runs the quadratic sieve alone
 * (for numbers with no small factor). Prints each factorization on a line,
 * the primes in increasing order, each repeated by its exponent. */
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <flint/qsieve.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  flint_set_num_threads(argc > 1 ? atoi(argv[1]) : 1);
  const int crible = argc > 2 && strcmp(argv[2], "qsieve") == 0;
  static char ligne[100000];
  while (fgets(ligne, sizeof ligne, stdin)) {
    ligne[strcspn(ligne, "\r\n")] = 0;
    if (!*ligne) continue;
    fmpz_t n;
    fmpz_init(n);
    fmpz_set_str(n, ligne, 10);
    fmpz_factor_t f;
    fmpz_factor_init(f);
    if (crible) qsieve_factor(f, n);
    else fmpz_factor(f, n);
    /* the primes in increasing order, each with its exponent */
    for (slong i = 0; i < f->num; i++)
      for (slong j = i + 1; j < f->num; j++)
        if (fmpz_cmp(f->p + j, f->p + i) < 0) {
          fmpz_swap(f->p + i, f->p + j);
          ulong e = f->exp[i]; f->exp[i] = f->exp[j]; f->exp[j] = e;
        }
    for (slong i = 0; i < f->num; i++)
      for (ulong e = 0; e < f->exp[i]; e++) {
        char* s = fmpz_get_str(NULL, 10, f->p + i);
        printf(i || e ? " %s" : "%s", s);
        flint_free(s);
      }
    printf("\n");
    fflush(stdout);
    fmpz_factor_clear(f);
    fmpz_clear(n);
  }
  return 0;
}
