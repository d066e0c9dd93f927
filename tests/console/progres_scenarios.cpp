// The works that the progress tests watch, one per scenario named on the
// command line, run as a program of their own so that the display starts
// afresh each time, its standard error the terminal the test reads.
#include "console/erreur.h"
#include "console/interruption.h"
#include "console/progres.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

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

// A work that reports and never asks whether to stop, the console's
// handlers installed: only the end that a second Ctrl-C, SIGTERM or SIGHUP
// asks for ends it, a second after the signal.
void sansFin() {
  interruption::installer();
  Progression p("Sans fin");
  for (int i = 0;; ++i) {
    if (Progression::due()) p.avancer(i, 0, "detail");
    std::this_thread::sleep_for(10ms);
  }
}

// Lines on standard error from four threads while the progress line is
// redrawn on the main one.
void lignesDesFils() {
  Progression p("Travail");
  travailler(p, 600ms);
  std::vector<std::thread> fils;
  for (int f = 0; f < 4; ++f) {
    fils.emplace_back([f] {
      for (int i = 0; i < 50; ++i) {
        erreur::ligne("Fil " + std::to_string(f) + " ligne " + std::to_string(i));
        std::this_thread::sleep_for(20ms);
      }
    });
  }
  travailler(p, 1200ms);
  for (std::thread& t : fils) t.join();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = argc > 1 ? argv[1] : "";
  if (scenario == "court") court();
  else if (scenario == "long") longue();
  else if (scenario == "imbriques") imbriques();
  else if (scenario == "sansTotal") sansTotal();
  else if (scenario == "sansFin") sansFin();
  else if (scenario == "lignesDesFils") lignesDesFils();
  else return 2;
  return 0;
}
