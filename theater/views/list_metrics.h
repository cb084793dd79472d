#pragma once

// The list metrics of the theater window, read by every painter at every paint. The window sets
// them at its layout (CalcLayout); until then they hold the values below, which the views
// compute with when no window has laid them out (tests, the viewer before its first layout).
// Window thread only.

// Row height: the window font's text height + the user's extra height + 3.
extern int gLineHeight;  // 16
// Header row height: gLineHeight + 4.
extern int gCaptionHeight;  // 20
// The list margin.
extern int gSpacing;  // 6
// The width of one rating star cell.
extern int gRatingStarSize;  // 10
// The width of the five stars of a rating.
extern int gRatingWidth;  // 50
// The edge of the small album covers of lists, and of the thumbnails the window stores.
extern int gListThumbSize;  // 90
extern int gStoredThumbSize;  // 90
// The window's column width (the play bar's cells).
extern int gColumnWidth;  // 90

// Puts every metric back to its value before the first layout.
void ResetListMetrics();
