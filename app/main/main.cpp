/*
 * Hands the command line to tvRunProgram and returns its result.
 */
#include "tvProgram.h"

int main(int argc, char** argv) {
    return tvRunProgram(argc, argv);
}
