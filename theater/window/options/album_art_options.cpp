/*
 * Works out what the album art options page shows, edits its template list and moves the
 * cover-name settings between the ini file and the program. The status and list functions use only
 * their arguments, so the page passes in its counters or its list and applies the result. Loading
 * also sets the program-wide cover-name values, whereas saving writes just the options it is
 * given.
 */
#include "theater/window/options/album_art_options.h"

#include "foundation/process/cover_templates.h"
#include "foundation/system/settings_store.h"
#include "tags/facade/mp3_tag.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Image Filename formats");

}  // namespace

TAlbumArtStatus ComputeAlbumArtStatus(const TAlbumArtCounters& c)
{
    TAlbumArtStatus s;
    s.ManualPanelEnabled = c.SearchInternet || c.ScanMusicFiles;
    // With an empty queue both progress figures stay 0, so a finished batch leaves no old
    // progress.
    if (c.QueueCount > 0) {
        s.ProgressMax = c.Total;
        s.ProgressPosition = c.Finished;
    }
    s.LowDiskWarning = c.FreeBytes < kAlbumArtMinFreeBytes;
    // 10 queued with 3 in progress leave 7 waiting; should more be in progress than queued, the
    // figure is 0 and not negative.
    s.Waiting = std::max(0, c.QueueCount - c.InProgress);
    s.Processing = c.InProgress;
    s.SearchMissingEnabled = c.QueueCount == 0;
    s.Running = c.Running;
    if (c.QueueCount == 0) {
        s.StopEnabled = false;
        // With nothing queued the flag falls back to the automatic search setting, and the page
        // then writes it into the store.
        s.Running = c.AutoSearch;
    } else {
        s.StopEnabled = true;
        s.StopCaptionHelp = c.Running ? 873 : 874;
        s.StopTag = c.Running ? 1 : 0;
    }
    s.SearchAlbumsEnabled = !s.LowDiskWarning;
    return s;
}

QString InvalidTemplateCharacters()
{
    return QStringLiteral("/\\:*?\"<>|");
}

QString StripInvalidTemplateCharacters(const QString& text)
{
    QString result;
    for (const QChar c : text)
        if (!InvalidTemplateCharacters().contains(c))
            result += c;
    return result;
}

bool EditTemplateList(QStringList& list, int& selected, TTemplateAction action, const QString& edit)
{
    const bool valid = selected >= 0 && selected < list.size();
    switch (action) {
    case TTemplateAction::New:
        list.prepend(QStringLiteral("%s Image"));
        selected = 0;
        return true;
    case TTemplateAction::Delete:
        if (!valid)
            return false;
        list.removeAt(selected);
        // Deleting the last of three entries moves the selection from 2 to 1; deleting a sole
        // entry gives -1, no selection.
        selected = std::min(selected, int(list.size()) - 1);
        return true;
    case TTemplateAction::Up:
    case TTemplateAction::Down: {
        const int other = selected + (action == TTemplateAction::Up ? -1 : 1);
        // The test of valid matters for Down: with no selection, -1 + 1 gives 0, which would pass
        // as a row.
        if (!valid || other < 0 || other >= list.size())
            return false;
        list.swapItemsAt(selected, other);
        selected = other;
        return true;
    }
    case TTemplateAction::Update: {
        const QString text = StripInvalidTemplateCharacters(edit);
        if (!valid || text.isEmpty() || list[selected] == text)
            return false;
        list[selected] = text;
        return true;
    }
    }
    return false;
}

TImageNameOptions LoadImageNameOptions(TkxIniFile& ini)
{
    TImageNameOptions o;
    ini.SetSection(kSection);
    // Each saved template ends with a colon, so the split leaves an empty last piece. Templates
    // typed on the page cannot hold a colon themselves, as StripInvalidTemplateCharacters removes
    // it.
    SetCoverFileTemplates(
        ini.ReadStringValue(QStringLiteral("Filenames"), QString()).split(QLatin1Char(':')));
    {
        TXStringListLocker lock(gCoverFileTemplates);
        for (int i = 0; i < gCoverFileTemplates.Count(); ++i)
            o.Templates << gCoverFileTemplates.Get(i);
    }
    o.Case = std::clamp(ini.ReadIntegerValue(QStringLiteral("Case"), o.Case), 0, 2);
    // A stored 100 becomes 64 and a stored 3 becomes 8; a missing entry keeps the default 24.
    o.MaxLengthArtist
        = std::clamp(ini.ReadIntegerValue(QStringLiteral("MaxLengthArtist"), o.MaxLengthArtist), 8, 64);
    o.MaxLengthAlbum
        = std::clamp(ini.ReadIntegerValue(QStringLiteral("MaxLengthAlbum"), o.MaxLengthAlbum), 8, 64);
    o.MaxLengthArtistEnabled
        = ini.ReadBoolValue(QStringLiteral("MaxLengthArtistEnabled"), o.MaxLengthArtistEnabled);
    o.MaxLengthAlbumEnabled
        = ini.ReadBoolValue(QStringLiteral("MaxLengthAlbumEnabled"), o.MaxLengthAlbumEnabled);
    o.CutWholeWords = ini.ReadBoolValue(QStringLiteral("CutWholeWords"), o.CutWholeWords);
    gCoverNameCase = o.Case;
    gCoverMaxArtistLen = o.MaxLengthArtist;
    gCoverMaxAlbumLen = o.MaxLengthAlbum;
    gCoverLimitArtist = o.MaxLengthArtistEnabled;
    gCoverLimitAlbum = o.MaxLengthAlbumEnabled;
    gCoverCutWholeWords = o.CutWholeWords;
    return o;
}

void SaveImageNameOptions(TkxIniFile& ini, const TImageNameOptions& o)
{
    ini.SetSection(kSection);
    QString joined;
    for (const QString& line : o.Templates)
        joined += line + QLatin1Char(':');
    ini.WriteStringValue(QStringLiteral("Filenames"), joined);
    const char* slots[] = {"Front", "Back", "CD", "Inlet"};
    // The second bound keeps the index inside a list of fewer than four templates.
    for (int i = 0; i < 4 && i < o.Templates.size(); ++i)
        ini.WriteStringValue(QString::fromLatin1(slots[i]), o.Templates[i]);
    ini.WriteIntegerValue(QStringLiteral("Case"), o.Case);
    ini.WriteIntegerValue(QStringLiteral("MaxLengthArtist"), o.MaxLengthArtist);
    ini.WriteIntegerValue(QStringLiteral("MaxLengthAlbum"), o.MaxLengthAlbum);
    ini.WriteBoolValue(QStringLiteral("MaxLengthArtistEnabled"), o.MaxLengthArtistEnabled);
    ini.WriteBoolValue(QStringLiteral("MaxLengthAlbumEnabled"), o.MaxLengthAlbumEnabled);
    ini.WriteBoolValue(QStringLiteral("CutWholeWords"), o.CutWholeWords);
}
