// ZorvaneHelper: no arguments are read.
#include "launchers/quit_helper.h"

int main()
{
    return launchers::RunQuitHelper();
}
