\\ The number of cuttings of a decimal writing into consecutive pieces whose
\\ values are prime (a piece's value is what its digits spell, leading zeros
\\ included), counted from the right: c[i] is the number of cuttings of the
\\ digits from position i on. Primality by Baillie-PSW, as the program's
\\ verdicts above 64 bits.
decoupages(s) =
{
  my(d = apply(x -> eval(x), Vec(s)), n = #d, c = vector(n + 1), v);
  c[n + 1] = 1;
  forstep(i = n, 1, -1,
    v = 0;
    for(j = i, n,
      v = 10 * v + d[j];
      if(c[j + 1] && ispseudoprime(v), c[i] += c[j + 1])));
  c[1];
}
