#pragma once
// The program's start: builds the application and runs its event loop.

int runDuopan(int argc, char** argv);
