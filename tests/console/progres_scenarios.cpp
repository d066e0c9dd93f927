// The works that the progress tests watch, one per scenario named on the
// command line, run as a program of their own so that the display starts
// afresh each time, its standard error the terminal the test reads.
#include "console/progres.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Reports for `duree`, a hundred times a second.
void travailler(Progression& p, std::chrono::milliseconds duree, double total = 100) {
  const auto debut = std::chrono::steady_clock::now();
  for (int i = 0; std::chrono::steady_clock::now() - debut < duree; ++i) {
    if (Progression::due()) p.avancer(i, total, "detail");
    std::this_thread::sleep_for(10ms);
  }
}

void court() {
  Progression p("Court");
  travailler(p, 200ms);
}

void longue() {
  Progression p("Long");
  travailler(p, 1500ms);
}

void imbriques() {
  Progression dehors("Dehors");
  // Inner works too short to be shown, one after the other.
  for (int i = 0; i < 100; ++i) {
    Progression bref("Bref");
    if (Progression::due()) bref.avancer(i, 100);
    if (Progression::due()) dehors.avancer(i, 100);
    std::this_thread::sleep_for(10ms);
  }
  {
    Progression dedans("Dedans");
    travailler(dedans, 1200ms);
    // The outer work does not take the line while the inner one is shown.
    travailler(dehors, 300ms);
  }
  travailler(dehors, 600ms);
}

void sansTotal() {
  Progression p("Decoupages trouves");
  travailler(p, 1000ms, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = argc > 1 ? argv[1] : "";
  if (scenario == "court") court();
  else if (scenario == "long") longue();
  else if (scenario == "imbriques") imbriques();
  else if (scenario == "sansTotal") sansTotal();
  else return 2;
  return 0;
}
