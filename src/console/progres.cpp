// Progress reports (see progres.h). No display is attached yet: reports are
// never due, and a work only records that it runs.
#include "console/progres.h"

Progression::Progression(std::string_view travail) : travail_(travail) {}

Progression::~Progression() = default;

bool Progression::due() { return false; }

void Progression::avancer(double, double, std::string_view) {}
