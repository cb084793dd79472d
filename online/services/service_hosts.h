#pragma once

// The scrobbling service's web API ("http://host"), asked for artist metadata and similar
// artists. Configuration: set at start-up, before any worker asks it; tests point it at their
// fake.
#include <QString>

extern QString gServiceApiHost;
