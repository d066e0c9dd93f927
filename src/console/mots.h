// The words of standard input, for a command that takes its numbers there
// when none is given on its command line: the runs of characters between
// blanks (space, tab, line feed, carriage return, vertical tab, form feed),
// read in large blocks straight from the descriptor, so that a word of any
// length comes whole and a stream of millions of words costs a few reads.
//
// Each answer is to be seen as soon as its word has come: what the screen
// holds reaches standard output before each wait for more input, that is
// whenever nothing is pending on it (a person typing, a producer that has
// paused); input that keeps flowing is answered in large blocks. A wait is
// a question as the reader's are: Ctrl-C then ends the program at once, no
// table pass being open.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class LecteurMots {
public:
  enum class Mot {
    lu,
    // Longer than the memory allows (see longueur.h): dropped up to the
    // blank that ends it, `mot` left empty.
    tropLong,
    // Standard input has ended.
    fin,
  };

  // The next word into `mot`.
  Mot lire(std::string& mot);

  // After `tropLong`: the longest word that memory allowed.
  size_t longueurMax() const { return longueurMax_; }

private:
  bool remplir();

  std::vector<char> tampon_;
  size_t debut_ = 0;
  size_t fin_ = 0;
  size_t longueurMax_ = 0;
};
