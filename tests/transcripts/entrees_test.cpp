// Lines no dialogue accepts, typed at every prompt of the program, then the
// end of input: each one brings the same prompt back, nothing crashes or
// hangs, and the program ends with status 1.
#include "support/harness.h"

#include <string_view>

namespace {

struct Invite {
  const char* nom;
  // Typed in order, one per line. An empty list tests the prompt shown at start-up.
  std::vector<std::string> reponses;  // the answers that lead to the prompt
};
CAS_NOMME(Invite)

const std::string indesirables = [] {
  std::string t;
  // The lengths given to the constructor keep the NUL bytes, where a plain C string would end.
  // "\0" "1" is split in two because "\01" would be read as a single octal escape.
  for (std::string ligne : {std::string(1, '\0'), std::string("\r"), std::string("5\r"),
                            std::string("\0" "1", 2), std::string(200000, 'x'), std::string(300000, '9') + "x",
                            std::string(" "), std::string("+"), std::string("-"), std::string("="),
                            std::string("**"), std::string("1\0", 2)})
    t += ligne + "\n";
  return t;
}();
// Must equal the number of lines in the list above, because the test divides the extra output by
// it.
constexpr int nombreIndesirables = 12;

class Indesirables : public ::testing::TestWithParam<Invite> {};

TEST_P(Indesirables, MemeInviteChaqueFoisPuisFin) {
  const Invite& cas = GetParam();
  const DonneesFichiers avant = fichiersAvecPremiers(300);
  // This run meets the end of input at the prompt itself, so its output already holds the prompt
  // once and serves as the expected prefix of the second run.
  const Session jusquaLInvite = lancer(lignes(cas.reponses), avant);
  const Session s = lancer(lignes(cas.reponses) + indesirables, avant);
  EXPECT_EQ(s.statut, 1);
  ASSERT_EQ(s.sortie.compare(0, jusquaLInvite.sortie.size(), jusquaLInvite.sortie), 0);
  const std::string_view suite = std::string_view(s.sortie).substr(jusquaLInvite.sortie.size());
  // One more prompt is due per refused line: a prompt of 40 bytes must give 480 here.
  ASSERT_EQ(suite.size() % nombreIndesirables, 0u);
  const std::string_view invite = suite.substr(0, suite.size() / nombreIndesirables);
  // Empty output would pass the remainder check above and the comparisons below.
  ASSERT_FALSE(invite.empty());
  // Ties the repeated piece to the prompt; twelve identical error messages would otherwise pass.
  EXPECT_TRUE(std::string_view(jusquaLInvite.sortie).ends_with(invite));
  for (int i = 0; i < nombreIndesirables; ++i)
    EXPECT_EQ(suite.substr(static_cast<size_t>(i) * invite.size(), invite.size()), invite) << i;
  // Answers leading to the prompt may extend the files; the refused lines must change nothing
  // more.
  EXPECT_EQ(s.apres.liste2, jusquaLInvite.apres.liste2);
  EXPECT_EQ(s.apres.NN2, jusquaLInvite.apres.NN2);
}

const Invite invites[] = {
    {"menu", {}},
    {"decomposition_N", {"1"}},
    {"decomposition_encore", {"1", "6"}},
    {"liste_commande_premiere", {"2"}},
    {"liste_commande", {"2", "5"}},
    {"navigateur_menu", {"2", "5", "*"}},
    {"navigateur_rang", {"2", "5", "*", "1"}},
    {"navigateur_majorant", {"2", "5", "*", "2"}},
    {"navigateur_petit_rang", {"2", "5", "*", "3"}},
    {"navigateur_grand_rang", {"2", "5", "*", "3", "1"}},
    {"navigateur_minorant", {"2", "5", "*", "4"}},
    {"navigateur_ecart", {"2", "5", "*", "5", "1", "11"}},
    {"navigateur_minimum", {"2", "5", "*", "5", "1", "11", "2"}},
    {"bornes_inferieure", {"3"}},
    {"bornes_superieure", {"3", "1"}},
    {"bornes_effectif", {"3", "1", "10"}},
    {"concat_menu", {"4"}},
    {"concat_N", {"4", "1"}},
    {"concat_encore", {"4", "1", "373"}},
    {"concat_inferieure", {"4", "2"}},
    {"concat_superieure", {"4", "3", "1"}},
    {"concat_effectif", {"4", "2", "1", "30"}},
};

INSTANTIATE_TEST_SUITE_P(Entrees, Indesirables, ::testing::ValuesIn(invites), NomDuCas());

}  // namespace
