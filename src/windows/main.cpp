/*
 * Starts the program by handing its arguments to MainProgram.
 */
#include "windows/MainUnit.h"

int main(int argc, char** argv) { return tl::MainProgram(argc, argv); }
