/*
 * Passes both calls on to the process helpers; code and argument travel as the message's WPARAM
 * and LPARAM.
 */
#include "theater/views/theater_link.h"

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"

bool TTheaterLink::Post(int Code, int Argument)
{
    return PostToTheater(gWmMessage, static_cast<win::WPARAM>(Code), static_cast<win::LPARAM>(Argument));
}

void TTheaterLink::Start(const QStringList& Arguments)
{
    StartMainProgram(Arguments);
}
