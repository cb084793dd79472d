// ZorvaneTheater: no arguments are read.
#include "launchers/theater_launcher.h"

int main()
{
    return launchers::RunTheaterLauncher();
}
