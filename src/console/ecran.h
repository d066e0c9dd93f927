// The console's one output path. Every screen text, number and ZZ goes into
// one large buffer that is written to standard output in big blocks, and is
// flushed before every read of the keyboard, so that a prompt is always seen
// before the program waits for its answer.
#pragma once

#include <NTL/ZZ.h>

#include <atomic>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class Ecran {
public:
  Ecran& operator<<(std::string_view texte) { return ecrire(texte.data(), texte.size()); }
  Ecran& operator<<(const char* texte) { return ecrire(texte, std::strlen(texte)); }
  Ecran& operator<<(const std::string& texte) { return ecrire(texte.data(), texte.size()); }
  Ecran& operator<<(char c) {
    if (n_ == capacite) vider();
    tampon_[n_++] = c;
    return *this;
  }
  Ecran& operator<<(const NTL::ZZ& n);

  template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>)
  Ecran& operator<<(T n) {
    if (capacite - n_ < 24) vider();
    n_ = static_cast<size_t>(std::to_chars(tampon_ + n_, tampon_ + n_ + 24, n).ptr - tampon_);
    return *this;
  }

  // Writes everything buffered to standard output (a progress line on the
  // screen is taken away first). Once standard output has refused a write,
  // the program is ending (interruption::sortieImpossible) and nothing more
  // is written.
  void vider();

  // Whether the screen's cursor stands at the start of a line as far as the
  // program knows: the last byte that reached standard output was a line
  // feed, or the cursor has been moved there since.
  bool enDebutDeLigne() const { return !enCoursDeLigne_.load(std::memory_order_relaxed); }
  // The cursor was brought to the start of a line by something else than
  // standard output: a line typed at the terminal, a line on standard error.
  void curseurEnDebutDeLigne() { enCoursDeLigne_.store(false, std::memory_order_relaxed); }

private:
  static constexpr size_t capacite = 1 << 20;

  Ecran& ecrire(const char* texte, size_t longueur) {
    if (longueur > capacite - n_) return ecrireLong(texte, longueur);
    std::memcpy(tampon_ + n_, texte, longueur);
    n_ += longueur;
    return *this;
  }
  Ecran& ecrireLong(const char* texte, size_t longueur);
  void sortir(const char* texte, size_t longueur);

  // Within the object, which is a global whose bytes all start at zero: the
  // buffer lies in the program's zeroed image, and no allocation that could
  // fail runs before main.
  char tampon_[capacite];
  size_t n_ = 0;
  std::atomic<bool> enCoursDeLigne_{false};
  bool perdue_ = false;  // standard output refused a write
};

// The program's console.
extern Ecran ecran;
