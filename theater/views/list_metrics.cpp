/*
 * Holds the shared list metrics as global variables; ResetListMetrics repeats their starting
 * values, so a changed default belongs in both places.
 */
#include "theater/views/list_metrics.h"

int gLineHeight = 16;
int gCaptionHeight = 20;
int gSpacing = 6;
int gRatingStarSize = 10;
int gRatingWidth = 50;
int gListThumbSize = 90;
int gStoredThumbSize = 90;
int gColumnWidth = 90;

void ResetListMetrics()
{
    gLineHeight = 16;
    gCaptionHeight = 20;
    gSpacing = 6;
    gRatingStarSize = 10;
    gRatingWidth = 50;
    gListThumbSize = 90;
    gStoredThumbSize = 90;
    gColumnWidth = 90;
}
