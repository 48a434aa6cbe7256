/*
 * Passes the command line to RunDuopan, whose result becomes the exit status.
 */
#include "app/app_main.h"

int main(int argc, char** argv) { return RunDuopan(argc, argv); }
