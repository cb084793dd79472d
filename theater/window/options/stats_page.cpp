/*
 * Lays out a group box of caption and value label pairs and fills the values from one fresh count.
 * The constructor only builds the controls, so the value labels stay blank until
 * tabSystemStatsShow runs. That method asks source_ for the current library on each call, so
 * nothing counted is kept between two updates.
 */
#include "theater/window/options/stats_page.h"

#include "platform/vcl/std_controls.h"
#include "theater/window/options/library_statistics.h"
#include "theater/window/options/page_controls.h"

namespace {

// Places are relative to the group box: row 6 starts at 24 + 6 * 22 = 156 and ends at 174, within
// its height of 210. The caption label gets an empty name, so only the value label can be looked
// up.
vcl::TLabel* valueRow(vcl::TWinControl* parent, int row, const char* name, const QString& caption)
{
    const int top = 24 + row * 22;
    MakeOptionControl<vcl::TLabel>(parent, "", vcl::Bounds(16, top, 120, 18), caption);
    auto* value = MakeOptionControl<vcl::TLabel>(parent, name, vcl::Bounds(140, top, 300, 18));
    value->SetEndEllipsis(true);
    return value;
}

}  // namespace

TStatsPage::TStatsPage(vcl::TWinControl* parent, std::function<TStatsSource()> source)
    : source_(std::move(source))
{
    auto* group = MakeOptionControl<vcl::TGroupBox>(parent, "gbStatsCollection", vcl::Bounds(8, 8, 460, 210),
                                                    QStringLiteral("Collection"));
    lblStatsNumArtists = valueRow(group, 0, "lblStatsNumArtists", QStringLiteral("Artists:"));
    lblStatsNumAlbums = valueRow(group, 1, "lblStatsNumAlbums", QStringLiteral("Albums:"));
    lblStatsNumTracks = valueRow(group, 2, "lblStatsNumTracks", QStringLiteral("Tracks:"));
    lblStatsNumGenres = valueRow(group, 3, "lblStatsNumGenres", QStringLiteral("Genres:"));
    lblStatsTotalDiskSize
        = valueRow(group, 4, "lblStatsTotalDiskSize", QStringLiteral("Total size on disk:"));
    lblStatsAvBitrate = valueRow(group, 5, "lblStatsAvBitrate", QStringLiteral("Average bitrate:"));
    lblStatsFileTypes = valueRow(group, 6, "lblStatsFileTypes", QStringLiteral("File Types:"));
    btnStatsUpdate = MakeOptionControl<vcl::TButton>(parent, "btnStatsUpdate", vcl::Bounds(8, 226, 90, 26),
                                                     QStringLiteral("Update"));
    // The handler captures this while the button belongs to parent, so the page object must live
    // as long as the button can be clicked.
    btnStatsUpdate->OnClick = [this](vcl::TComponent*) { tabSystemStatsShow(); };
}

void TStatsPage::tabSystemStatsShow()
{
    // source_ must hold a function. Tags are borrowed pointers, so the tracks must stay alive
    // until the statistics are computed.
    const TStatsSource source = source_();
    const TLibraryStatistics s = ComputeLibraryStatistics(source.Tags, source.ArtistGroups, source.Albums);
    lblStatsNumArtists->SetCaption(s.NumArtists);
    lblStatsNumAlbums->SetCaption(s.NumAlbums);
    lblStatsNumTracks->SetCaption(s.NumTracks);
    lblStatsNumGenres->SetCaption(s.NumGenres);
    lblStatsTotalDiskSize->SetCaption(s.TotalDiskSize);
    lblStatsAvBitrate->SetCaption(s.AvBitrate);
    lblStatsFileTypes->SetCaption(s.FileTypes);
}
