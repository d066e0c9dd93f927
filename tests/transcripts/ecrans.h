// Screen texts that many transcripts expect, written out as the user sees them.
#pragma once

#include <string>
#include <vector>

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

// The ranked listing (entry [2]) and its selection browser.
namespace ecrans {

// The listing's heading, showing the last loaded prime when it opens.
inline std::string entetePremier(long npmax, long Npremmax) {
  const std::string n = std::to_string(npmax), p = std::to_string(Npremmax);
  return "\n" + std::string(107, '_') + "\n" +
         " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : "
         " \n \n \t  Le dernier nombre premier charge/calcule est  :    [ " + n + " : " + p + " ] ."
         " \n \n \t  K etant un entier positif, vous pouvez saisir au debut et en cours d'utilisation : "
         " \n \n \t \t [K] :   Pour afficher les K nombres premiers suivants le dernier charge/calcule. "
         " \n \n \t \t [=K] :  Pour afficher le nombre premier de rang K. Ce rang, doit etre superieur a :  " + n +
         " \n \n \t \t [-K] :  Pour afficher tous les nombres premiers superieurs a  " + p + "  jusqu'a la valeur K . "
         " \n \n \t \t [=-K] : Pour afficher le plus grand nombre premier superieur a  " + p + " et inferieur a K "
         " \n \n \t \t [*] :   Cette option permet d'afficher des nombres premiers isoles ou des sequences de nombres premiers, tous inferieurs au dernier deja charge/calcule."
         " \n \t \t         Ce dernier nombre etant celui charge/calcule depuis le premier lancement d'un des deux programmes : Decomposition et Liste.  "
         " \n \t \t         En fin de consultation on peut reprendre le calcul, a partir du dernier nombre premier charge/calcule. "
         " \n \n \t \t [0] :   Pour arreter les calculs. \n ";
}

// The listing's prompt while only 2 and 3 are loaded.
inline const std::string inviteDebut = "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou   [=-K]  ou   [0]   ? : ";

// The listing's prompt once "*" is offered, as the reader writes it again
// after a line it refused.
inline const std::string inviteEtoile = "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou  [=-K]   ou   [*]  ou   [0]  ? : ";

// The status line and that prompt, as the listing asks for a command.
inline std::string invite(long npmax, long Npremmax) {
  return " \n \n \t  Dernier nombre charge/calcule  :    [ " + std::to_string(npmax) + " : " +
         std::to_string(Npremmax) + " ] ." + inviteEtoile;
}

// The listing's first heading, with the ranks 1 and 2 that it always shows.
inline const std::string listeDebut = " \n \n \t Liste des nombres premiers :   [ 1 : 2 ]   [ 2 : 3 ] ";

// The heading of every later listing.
inline const std::string listeSuite = " \n \n \t Nombres premiers suivants :  ";

// One ranked item of a listing.
inline std::string item(long rang, long premier) {
  return "   [ " + std::to_string(rang) + " : " + std::to_string(premier) + " ] ";
}

// The selection browser's menu with its prompt.
inline std::string menuAffiche(long npmax, long Npremmax) {
  const std::string n = std::to_string(npmax), p = std::to_string(Npremmax);
  return " \n \n \n \t AFFICHAGE DE SELECTIONS DES NOMBRES PREMIERS DEJA CHARGES OU CALCULES. "
         " \n \n \t Le dernier nombre premier charge/calcule est \t [ " + n + " : " + p + " ] ."
         " \n \n \t Voulez vous faire : "
         " \n \n \t \t [1] - Voir un nombre premier dont le rang donne est inferieur a " + n + " ? "
         " \n \n \t \t [2] - Voir le plus grand nombre premier majore par un nombre inferieur a " + p + " ? "
         " \n \n \t \t [3] - Voir tous les nombres premiers dont les rangs sont compris entre deux limites inferieures a " + n + " ? "
         " \n \n \t \t [4] - Voir tous les nombres premiers compris entre deux bornes inferieures a " + p + " ? "
         " \n \n \t \t [5] - Chercher les nombres premiers consecutifs de difference fixee, compris entre deux bornes inferieures a " + p + " ? "
         " \n \n \t \t [0] - Reprendre les calculs des nombres premiers superieurs a " + p + " de rang  " + n + " ? " +
         choix;
}

// A single result of the browser, on a line of its own.
inline std::string resultat(long rang, long premier) {
  return " \n \n \t [ " + std::to_string(rang) + " : " + std::to_string(premier) + " ] ";
}

// The items of ranks `de` to `a`, `premiers`[r] being the prime of rank r,
// with " \n \n \n " before every rank 1, 101, 201 and so on.
inline std::string itemsGroupes(const std::vector<long>& premiers, long de, long a) {
  std::string texte;
  for (long r = de; r <= a; ++r) {
    if ((r - 1) % 100 == 0) texte += " \n \n \n ";
    texte += item(r, premiers[static_cast<size_t>(r)]);
  }
  return texte;
}

}  // namespace ecrans

// The factorization (entry [1]): its heading, the question of N and the
// question of another N.
namespace ecrans::decomposition {

inline const std::string entete =
    "\n" + std::string(107, '_') +
    " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
inline const std::string demandeN = " \n \n \n \t N ? : ";
inline const std::string encore = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";

}  // namespace ecrans::decomposition
