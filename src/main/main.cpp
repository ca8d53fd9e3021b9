// Kelvra's entry point: see ProgramStartup for the order of start-up and shut-down.
#include "ProgramStartup.h"

int main(int argc, char** argv)
{
    return Kvl::RunProgram(argc, argv);
}
