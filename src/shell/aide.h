// What --help and --version print on standard output.
#pragma once

#include <string_view>

// The short usage, in French, ending with the name of the manual page.
std::string_view texteAide();

// The program's name and version (the build's, from CMake's project()).
std::string_view texteVersion();
