// drvhost: plays the framework for the family modules. "drvhost COMMAND ARGS..."; the commands
// and families are in drvhost_lib, each registered by a file of its own.
#include "commands.h"

int main(int argc, char** argv) { return drvhost::RunDrvhost(argc, argv); }
