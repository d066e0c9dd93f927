// The console's one output path. Every screen text, number and ZZ goes into
// one large buffer that is written to standard output in big blocks, and is
// flushed before every read of the keyboard, so that a prompt is always seen
// before the program waits for its answer.
#pragma once

#include <NTL/ZZ.h>

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

class Ecran {
public:
  Ecran& operator<<(std::string_view texte);
  Ecran& operator<<(const char* texte) { return *this << std::string_view(texte); }
  Ecran& operator<<(const std::string& texte) { return *this << std::string_view(texte); }
  Ecran& operator<<(char c);
  Ecran& operator<<(const NTL::ZZ& n);

  template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>)
  Ecran& operator<<(T n) {
    char chiffres[24];
    auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, n).ptr;
    return *this << std::string_view(chiffres, static_cast<size_t>(fin - chiffres));
  }

  // Writes everything buffered to standard output.
  void vider();

private:
  static constexpr size_t seuil = 1 << 20;
  std::string tampon_;
};

// The program's console.
extern Ecran ecran;
