// Growable storage of the prime table (see vecteur.h).
#include "table/vecteur.h"

#include "console/pages.h"
#include "table/budget.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr size_t octetsParPage = 1 << 16;  // mappings grow by whole 64 KiB
// Past this many entries the room grows by steps of it rather than doubling,
// so that the budget is asked often enough to stop in time.
constexpr size_t pasDeCroissance = size_t{16} << 20;

size_t octetsPour(size_t entrees) {
  size_t octets = entrees * sizeof(uint32_t);
  return (octets + octetsParPage - 1) / octetsParPage * octetsParPage;
}

size_t blocsPour(size_t entrees) { return (entrees >> VecteurPremiers::bitsBloc) + 1; }

}  // namespace

VecteurPremiers::VecteurPremiers(size_t n, int64_t valeur) { resize(n, valeur); }

VecteurPremiers::VecteurPremiers(const VecteurPremiers& autre) { *this = autre; }

VecteurPremiers& VecteurPremiers::operator=(const VecteurPremiers& autre) {
  if (this == &autre) return *this;
  taille_ = 0;
  reserve(autre.taille_);
  entiers_.clear();
  if (autre.taille_ > 0) {
    std::memcpy(ecarts_, autre.ecarts_, autre.taille_ * sizeof(uint32_t));
    std::copy_n(autre.bases_.begin(), blocsPour(autre.taille_ - 1), bases_.begin());
  }
  for (const auto& bloc : autre.entiers_) {
    entiers_.emplace_back(new int64_t[rangsParBloc]);
    std::copy(bloc.get(), bloc.get() + rangsParBloc, entiers_.back().get());
  }
  taille_ = autre.taille_;
  prechauffage_ = autre.prechauffage_;
  return *this;
}

VecteurPremiers::VecteurPremiers(VecteurPremiers&& autre) noexcept { *this = std::move(autre); }

VecteurPremiers& VecteurPremiers::operator=(VecteurPremiers&& autre) noexcept {
  if (this == &autre) return *this;
  liberer();
  ecarts_ = std::exchange(autre.ecarts_, nullptr);
  bases_ = std::move(autre.bases_);
  entiers_ = std::move(autre.entiers_);
  taille_ = std::exchange(autre.taille_, 0);
  capacite_ = std::exchange(autre.capacite_, 0);
  octetsReserves_ = std::exchange(autre.octetsReserves_, 0);
  prechauffage_ = autre.prechauffage_;
  return *this;
}

VecteurPremiers::~VecteurPremiers() { liberer(); }

void VecteurPremiers::liberer() {
  if (ecarts_) munmap(ecarts_, octetsReserves_);
  ecarts_ = nullptr;
  bases_.clear();
  entiers_.clear();
  taille_ = capacite_ = octetsReserves_ = 0;
}

void VecteurPremiers::resize(size_t n, int64_t valeur) {
  reserve(n);
  while (taille_ < n) push_back(valeur);
  taille_ = n;
}

void VecteurPremiers::reserverPour(int64_t valeur) {
  reserve(taille_ + 1);
  const size_t bloc = taille_ >> bitsBloc;
  const int64_t base = bases_[bloc];
  if (base < 0) return;
  const bool debut = (taille_ & (rangsParBloc - 1)) == 0;
  if (debut ? valeur < 0 : valeur < base || static_cast<uint64_t>(valeur - base) > UINT32_MAX)
    garderEntier(bloc);
}

void VecteurPremiers::placer(size_t r, int64_t valeur) {
  const size_t bloc = r >> bitsBloc;
  int64_t base = bases_[bloc];
  if (base >= 0 && (valeur < base || static_cast<uint64_t>(valeur - base) > UINT32_MAX ||
                    (r & (rangsParBloc - 1)) == 0)) {
    garderEntier(bloc);
    base = bases_[bloc];
  }
  if (base >= 0) ecarts_[r] = static_cast<uint32_t>(valeur - base);
  else entiers_[static_cast<size_t>(-base - 1)][r & (rangsParBloc - 1)] = valeur;
}

// The entries of `bloc` are kept whole from now on.
void VecteurPremiers::garderEntier(size_t bloc) {
  std::unique_ptr<int64_t[]> entiers(new int64_t[rangsParBloc]);
  const size_t debut = bloc << bitsBloc;
  for (size_t r = debut; r < std::min(taille_, debut + rangsParBloc); ++r) entiers[r - debut] = (*this)[r];
  entiers_.reserve(entiers_.size() + 1);
  entiers_.push_back(std::move(entiers));
  bases_[bloc] = -static_cast<int64_t>(entiers_.size());
}

size_t VecteurPremiers::rangAuMoins(int64_t p, size_t debut, size_t fin) const {
  if (debut >= fin) return fin;
  // The block holding the answer: the last one whose first entry is below p.
  size_t bas = debut >> bitsBloc, haut = ((fin - 1) >> bitsBloc) + 1;
  while (haut - bas > 1) {
    const size_t milieu = (bas + haut) / 2;
    if ((*this)[milieu << bitsBloc] < p) bas = milieu;
    else haut = milieu;
  }
  size_t gauche = std::max(debut, bas << bitsBloc), droite = std::min(fin, (bas + 1) << bitsBloc);
  const int64_t base = bases_[bas];
  if (base >= 0) {
    // Offsets compare as the values do.
    if (p <= base) return gauche;
    const uint64_t ecart = static_cast<uint64_t>(p) - static_cast<uint64_t>(base);
    if (ecart > UINT32_MAX) return droite;
    return static_cast<size_t>(std::lower_bound(ecarts_ + gauche, ecarts_ + droite, static_cast<uint32_t>(ecart)) -
                               ecarts_);
  }
  const int64_t* entiers = entiers_[static_cast<size_t>(-base - 1)].get() - (bas << bitsBloc);
  return static_cast<size_t>(std::lower_bound(entiers + gauche, entiers + droite, p) - entiers);
}

void VecteurPremiers::prechaufferDevant(size_t bloc) const {
  if (!prechauffage_) return;
  // Far enough ahead for the thread to be there first, near enough to take
  // no memory the table will not soon use.
  constexpr size_t blocsDevant = 8;
  constexpr size_t octetsParBloc = rangsParBloc * sizeof(uint32_t);
  const size_t debut = (bloc + blocsDevant) * octetsParBloc;
  if (debut + octetsParBloc <= octetsReserves_) pages::prechauffer(reinterpret_cast<char*>(ecarts_) + debut, octetsParBloc);
}

void VecteurPremiers::remapper(size_t n) {
  const size_t octets = octetsPour(n);
  if (octets > octetsReserves_) {
    pages::oublier();
    void* zone = ecarts_ ? mremap(ecarts_, octetsReserves_, octets, MREMAP_MAYMOVE)
                         : mmap(nullptr, octets, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (zone == MAP_FAILED) throw std::bad_alloc();
    // No large pages asked: on a machine whose memory is fragmented, the
    // kernel compacts it on the first touch, which costs more than the page
    // faults it saves, and by how much varies from run to run.
    ecarts_ = static_cast<uint32_t*>(zone);
    octetsReserves_ = octets;
  }
  bases_.resize(blocsPour(octets / sizeof(uint32_t)), 0);
  capacite_ = octets / sizeof(uint32_t);
}

// Doubles the room while it is small, then grows it by steps, each allowed
// by the memory budget; remapping costs no copy, only address space. The
// first room, one step of the mapping, is not asked: the budget keeps
// margins for the rest of the program, and a program whose budget leaves
// nothing still starts with its first primes, and stops only where that
// mapping itself fails.
void VecteurPremiers::agrandir(size_t minimum) {
  const size_t voulu = std::max(minimum, capacite_ + std::min(std::max(capacite_, size_t{1024}), pasDeCroissance));
  for (size_t n : {voulu, minimum}) {
    const size_t octets = octetsPour(n);
    const size_t deja = octetsPour(capacite_);
    const bool premiere = deja == 0 && octets <= octetsParPage;
    if (premiere || budget::permet(octets > deja ? octets - deja : 0)) {
      remapper(n);
      return;
    }
  }
  throw std::bad_alloc();
}
