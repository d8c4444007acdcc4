#pragma once

// The first print preview of a session would load the printing support (the printer
// system's library and its connection).
// The program does it once at start, behind its splash, so that a clerk's first preview
// opens as fast as the later ones.
void preparePrinting();
