/*
 * Hands the command line and StartupRoutine to the framework, whose result becomes the exit
 * status.
 */
#include "core/Startup.h"
#include "framework/FrameworkRunTime.h"

int main(int argc, char **argv)
{
    return FrameworkRunTime::Run(argc, argv, &StartupRoutine);
}
