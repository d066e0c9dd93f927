// The time a sieve has left, for its progress line: from the rate at which
// it made its relations (or columns) over the last ten seconds or so, not
// since its start, as that rate changes as it goes (the quadratic sieve's
// cycles of partial relations come faster and faster, the number field
// sieve's relations slower as its special primes grow).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace commun {

class Estimation {
public:
  // "reste N s" for `faites` made of `besoin`, or nothing while no rate is
  // known yet.
  std::string detail(uint64_t faites, uint64_t besoin);

private:
  using Horloge = std::chrono::steady_clock;
  const Horloge::time_point debut_ = Horloge::now();
  std::deque<std::pair<double, uint64_t>> releves_;
};

}  // namespace commun
