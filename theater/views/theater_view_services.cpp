#include "theater/views/theater_view_services.h"

TMouseFocusChange* gHoverTracker = nullptr;
