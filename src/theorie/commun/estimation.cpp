// The time a sieve has left (see estimation.h).
#include "theorie/commun/estimation.h"

#include <algorithm>
#include <cmath>

namespace commun {

std::string Estimation::detail(uint64_t faites, uint64_t besoin) {
  const double t = std::chrono::duration<double>(Horloge::now() - debut_).count();
  releves_.emplace_back(t, faites);
  while (releves_.size() > 2 && t - releves_[1].first >= 10) releves_.pop_front();
  const auto& [t0, f0] = releves_.front();
  if (faites <= f0 || t <= t0) return "";
  const double rythme = static_cast<double>(faites - f0) / (t - t0);
  return "reste " +
         std::to_string(static_cast<long long>(std::ceil(static_cast<double>(besoin - std::min(besoin, faites)) / rythme))) +
         " s";
}

}  // namespace commun
