// The screen model the terminal tests read: it wraps, rewraps and cuts as
// terminals do, so that it shows the faults a person saw (a progress line
// left behind by the "^C" the terminal echoes, or by a window made narrower).
#include "support/ecran_virtuel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string ligne79(79, 'x');

// A line drawn with the cursor left at its end, the rest of its row erased.
void dessinerAuBout(EcranVirtuel& e, const std::string& texte) {
  e.ecrire("\r");
  e.ecrire(texte, true);
  e.ecrire("\x1b[K");
}

void dessinerCurseurAuDebut(EcranVirtuel& e, const std::string& texte) {
  e.ecrire("\r");
  e.ecrire(texte, true);
  e.ecrire("\x1b[J\r");
}

}  // namespace

TEST(EcranVirtuel, EcritRevientEtReplieALaDerniereColonne) {
  EcranVirtuel e(10);
  e.ecrire("Question ? 12\r\nab\tc");
  EXPECT_EQ(e.lignes(), (std::vector<std::string>{"Question ?", " 12", "ab      c"}));
  // The last column written, the cursor waits there until the next character.
  e.ecrire("\r0123456789");
  EXPECT_EQ(e.ligneCurseur(), 2);
  e.ecrire("\r\x1b[KZ\x1b[A\x1b[2K\x1b[?2004h\x1b(B\x1b[m");
  EXPECT_EQ(e.lignes(), (std::vector<std::string>{"Question ?", "", "Z"}));
}

TEST(EcranVirtuel, LeCtrlCEcritAuBoutLaissaitLaLigne) {
  EcranVirtuel e(80);
  dessinerAuBout(e, ligne79);
  e.ecrire("^C");  // the terminal's echo: the C wraps onto a row of its own
  e.ecrire("\r\x1b[K");
  EXPECT_EQ(e.lignesMarquees().size(), 1u) << e.texte();

  EcranVirtuel f(80);
  dessinerCurseurAuDebut(f, ligne79);
  f.ecrire("^C");
  f.ecrire("\r\x1b[J");
  EXPECT_TRUE(f.lignesMarquees().empty()) << f.texte();
}

TEST(EcranVirtuel, UneFenetreEtroiteReplieOuCoupe) {
  // Rewrapped at 40 columns, the line drawn with the cursor at its end keeps
  // its first 40 characters above the cursor.
  EcranVirtuel e(80);
  e.ecrire("invite\r\n");
  dessinerAuBout(e, ligne79);
  e.redimensionner(40, true);
  EXPECT_EQ(e.lignes(), (std::vector<std::string>{"invite", std::string(40, 'x'), std::string(39, 'x')}));
  dessinerAuBout(e, "court");
  e.ecrire("\r\x1b[K");
  EXPECT_EQ(e.lignesMarquees(), std::vector<std::string>{std::string(40, 'x')});

  // With the cursor at its first column, the cursor stays on the line's first row.
  for (const bool rewrap : {true, false}) {
    EcranVirtuel f(80);
    f.ecrire("invite\r\n");
    dessinerCurseurAuDebut(f, ligne79);
    f.redimensionner(40, rewrap);
    EXPECT_EQ(f.ligneCurseur(), 1);
    EXPECT_EQ(f.colonneCurseur(), 0);
    dessinerCurseurAuDebut(f, "court");
    EXPECT_EQ(f.lignes(), (std::vector<std::string>{"invite", "court"})) << rewrap;
    f.ecrire("\r\x1b[J");
    EXPECT_TRUE(f.lignesMarquees().empty()) << f.texte();
  }

  // Wider again, the rows a line wrapped into are joined.
  EcranVirtuel g(40);
  g.ecrire(std::string(60, 'y') + "\r\nz");
  g.redimensionner(80, true);
  EXPECT_EQ(g.lignes(), (std::vector<std::string>{std::string(60, 'y'), "z"}));
  EXPECT_EQ(g.ligneCurseur(), 1);
  EXPECT_EQ(g.colonneCurseur(), 1);
}
