#pragma once

// The sheets and the form name Windows fonts ("Arial CE", "MS Sans Serif", "Times New Roman
// Cyr" ...); each is mapped to the installed font of the same metrics. The mapping is
// process-wide, so it is installed once at start-up (by main, the test main, the benchmarks
// and the fuzzers), never per document.
void InstallFontSubstitutes();
