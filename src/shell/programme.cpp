// The program's entry (see programme.h).
#include "shell/programme.h"

#include "console/ecran.h"
#include "console/erreur.h"
#include "console/interruption.h"
#include "shell/aide.h"
#include "shell/commandes.h"
#include "shell/demarrage.h"
#include "shell/menu.h"
#include "shell/options.h"

namespace {

// Prepares the process, then sends control to the menu when there is no argument, or else to a
// text, a usage fault or a command.
int ecrireEtFinir(std::string_view texte) {
  ecran << texte;
  interruption::conclure();
  return 0;
}

}  // namespace

int programme(int argc, char** argv) {
  // Comes first so that the standard descriptors are open and the signals set before anything is
  // written or any data file opened.
  preparerProcessus();
  if (argc < 2) return menu();
  const Analyse analyse = analyserArguments(argc, argv);
  switch (analyse.issue) {
    case Analyse::Issue::aide: return ecrireEtFinir(texteAide());
    case Analyse::Issue::version: return ecrireEtFinir(texteVersion());
    case Analyse::Issue::faute: erreur::ligne("premiers: " + analyse.faute); return 2;
    case Analyse::Issue::executer: break;
  }
  return executer(analyse.options);
}
