/*
 * Gives the window interface its default similar-artists loading, a plain forward to the shared
 * service object.
 */
#include "theater/views/nav_history_window.h"

#include "online/gui/similar_artists.h"

void TNavHistoryWindow::LoadSimilarArtists(const QString& Artist)
{
    gSimilarArtists.LoadSimilarArtists(Artist, nullptr, false);
}
