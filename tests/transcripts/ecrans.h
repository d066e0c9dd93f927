// Screen texts that many transcripts expect, written out as the user sees them.
#pragma once

#include <string>

namespace ecrans {

inline const std::string regle = "\n" + std::string(107, '_') + "\n";

// The main menu, up to its prompt.
inline const std::string menu =
    " \n   POUR MODIFIER LA TAILLE DU TEXTE ET DE LA FENETRE : [TOUCHE CTRL] + [MOLETTE DE LA SOURIS]. \n " +
    regle + std::string(107, '*') + "\n" +
    " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : "
    "\n \n \t Que voulez-vous faire ? : \n "
    "\n \n \t \t [1] - Decomposer un nombre en facteurs premiers ? "
    "\n \n \t \t [2] - Lister les nombres premiers avec leurs rangs ? "
    "\n \n \t \t [3] - Afficher les nombres premiers compris entre deux bornes (sans leurs rangs) ? "
    "\n \n \t \t [4] - Concatenation de nombres premiers ? "
    "\n \n \t \t [5] - Afficher des explications ? "
    "\n \n \t \t [0] - Fermer le programme ? ";

// The prompt of the main menu and of the concatenation menu.
inline const std::string choix = "\n \n \n \t Quel est votre choix ? : ";

// The menu with its prompt, as shown whenever a choice is awaited.
inline const std::string accueil = menu + choix;

}  // namespace ecrans
