/*
 * Passes the arguments to run_cli, whose result becomes the exit status.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return lb::app::run_cli(argc, argv); }
