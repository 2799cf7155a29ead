// Handlers of the menus and toolbar whose commands are built with their own windows.
// Each stays empty until its own file defines it; that file then takes its line out of here.

#include "form1.h"

