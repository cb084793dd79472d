#pragma once

// The "Statistics" options page (tabSystemStats, group "Collection"): the library summary of
// options/library_statistics.h, computed when the page shows or "Update" is pressed. Window thread only.

#include <QString>

#include <functional>
#include <vector>

class TMP3Tag;

namespace vcl {
class TButton;
class TLabel;
class TWinControl;
}  // namespace vcl

// What the page counts: every song's track record, the artist groups and the albums.
struct TStatsSource {
    std::vector<const TMP3Tag*> Tags;
    int ArtistGroups = 0;
    int Albums = 0;
};

class TStatsPage {
public:
    TStatsPage(vcl::TWinControl* parent, std::function<TStatsSource()> source);

    vcl::TLabel* lblStatsNumArtists;
    vcl::TLabel* lblStatsNumAlbums;
    vcl::TLabel* lblStatsNumTracks;
    vcl::TLabel* lblStatsNumGenres;
    vcl::TLabel* lblStatsTotalDiskSize;
    vcl::TLabel* lblStatsAvBitrate;
    vcl::TLabel* lblStatsFileTypes;
    vcl::TButton* btnStatsUpdate;

    // The page's show event and "Update".
    void tabSystemStatsShow();

private:
    std::function<TStatsSource()> source_;
};
