// The open pass brought on to a target, as the dialogues and the primality
// test ask for it: rank after rank is brought in until the target, a
// progress line saying how far it has come, Ctrl-C abandoning it (the
// CommandeInterrompue of console/interruption.h, which the pass's guard
// records, table/verdicts/garde.h). Each stops short of its target when the
// table cannot grow any more.
#pragma once

#include <cstdint>

// Up to the first prime at least `p` (0: nowhere), "Table des diviseurs":
// the ranks that memory holds and the file counts come at once.
void amenerJusquAuPremier(int64_t p);

// Up to the rank `rang`, "Rang atteint", the line saying whether the ranks
// are read from liste2.txt or computed.
void amenerJusquAuRang(int64_t rang);

// Up to the first prime above `borne`, "Nombre premier atteint", the line
// saying whether the ranks are read from liste2.txt or computed.
void amenerAuDelaDe(int64_t borne);
