#pragma once

#include <QString>

namespace tamlo::bench {

// Puts the program's seams in the benchmark's hands, so nothing waits for a
// user: message boxes take their default answer, the desktop "opens" every
// file, a modal dialog opened by name is declined. Error boxes and the
// start-up's skipped steps are remembered as failures.
void installSeams();

// What went wrong behind a seam since the start, one line each; empty when nothing did.
QString seamFailures();

// The file the program last handed to the desktop; empty once taken.
QString takeOpenedFile();

} // namespace tamlo::bench
