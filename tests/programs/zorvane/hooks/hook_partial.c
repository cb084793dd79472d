/* A hook library without "ActivateHandler": the program must unload it again. */
#include <stdint.h>

int InstallHook(uint64_t window)
{
    (void)window;
    return 1;
}

void RemoveHook(void)
{}
