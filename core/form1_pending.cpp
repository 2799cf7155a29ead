// Handlers of the menus and toolbar whose commands are built with their own windows.
// Each stays empty until its own file defines it; that file then takes its line out of here.

#include "form1.h"

void Form1::mnuDps_Click() {}
void Form1::mnuEpl_Click() {}
void Form1::mnuEpl2_Click() {}
void Form1::ExMovie1_Click() {}
void Form1::ExMovie2_Click() {}
void Form1::ExMovie3_Click() {}
void Form1::ExMovie4_Click() {}
void Form1::mnuHlpTcs_Click() {}
void Form1::mnuFileAbout_Click() {}
