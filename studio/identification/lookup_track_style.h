#pragma once

#include "studio/identification/lookup_matching.h"
#include "studio/identification/lookup_release.h"

#include <QColor>

class TFileRow;

// How the lookup's track list draws a cell: tracks assigned to a row struck out on green while
// the album-lookup source is on, and the cells that agree with the focused file row in bold or
// blue. Pure; the list widget applies it.

enum class TLookupTrackColumn { Track, Title, Artist, Time };

struct TLookupCellStyle {
    QColor Background = Qt::white;
    bool StruckOut = false;
    bool Bold = false;
    bool Blue = false;
};

// focused may be null (no focused row, or one without its tag).
TLookupCellStyle LookupTrackCellStyle(int index, TLookupTrackColumn column, const TLookupRelease& release,
                                      const TLookupAssignment& assignment, bool lookupSourceOn,
                                      const TFileRow* focused);
