// The one instance of the shared registers.
#include "shell/registres.h"

RegistresPartages partage;
