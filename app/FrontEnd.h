#pragma once
// The program's entry point behind main(): reads the command line and hands the run to the
// headless runner (--headless) or the window front end.

#include "ApplicationFactory.h"

// Parses argv and runs the chosen front end; returns the process exit code.
int runFrontEnd(int argc, char** argv, ApplicationFactory factory);
