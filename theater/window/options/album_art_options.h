#pragma once

// The figures and lists behind the "Album Art" options page: what its "Search Now" page shows
// for the cover store's batch counters and the free space of the picture drive, the list of
// cover file-name templates with its buttons, and the section "Image Filename formats" (the
// templates, their case and the length limits the cover file names are built with). Pure
// functions, apart from the settings read and written and the program-wide cover-name values
// they set; window thread.

#include <QString>
#include <QStringList>

#include <cstdint>

class TkxIniFile;

// Below this much free space on the picture drive no batch search starts: 256 MiB.
inline constexpr std::int64_t kAlbumArtMinFreeBytes = 268'435'456;

// The store's state as the "Search Now" page reads it.
struct TAlbumArtCounters {
    int QueueCount = 0;  // queued and not finished
    int InProgress = 0;
    int Total = 0;  // queued in all
    int Finished = 0;  // the three finished counters together
    bool Running = false;  // the store's running flag
    bool AutoSearch = true;
    bool SearchInternet = true;
    bool ScanMusicFiles = true;
    std::int64_t FreeBytes = 0;  // on the picture drive
};

struct TAlbumArtStatus {
    bool ManualPanelEnabled = false;  // and the thread count and "Search Now >>"
    int ProgressMax = 0, ProgressPosition = 0;
    bool LowDiskWarning = false;
    int Waiting = 0;  // help text 870
    int Processing = 0;  // help text 872
    bool SearchAlbumsEnabled = false;
    bool SearchMissingEnabled = false;  // and "Search Selected Only"
    bool StopEnabled = false;
    int StopCaptionHelp = 0;  // 873 "stop" while running, 874 while halted; 0 keeps the caption
    int StopTag = 0;
    bool Running = false;  // the running flag afterwards
};

TAlbumArtStatus ComputeAlbumArtStatus(const TAlbumArtCounters& counters);

// The characters a file name cannot hold, as the page's label shows them.
QString InvalidTemplateCharacters();
QString StripInvalidTemplateCharacters(const QString& text);

// The buttons of the template list lbImageFilenames. `selected` is the list's selection (-1:
// none) and follows the entry moved or inserted. Update puts `edit` without its invalid
// characters in place of the selected entry, unless nothing is left of it. True when the list
// changed.
enum class TTemplateAction { New, Delete, Up, Down, Update };
bool EditTemplateList(QStringList& list, int& selected, TTemplateAction action, const QString& edit = {});

// Section "Image Filename formats".
struct TImageNameOptions {
    QStringList Templates;
    int Case = 0;  // 0 keep, 1 lower, 2 upper
    int MaxLengthArtist = 24, MaxLengthAlbum = 24;
    bool MaxLengthArtistEnabled = true, MaxLengthAlbumEnabled = true;
    bool CutWholeWords = true;
};

// Reads the section (lengths kept to 8..64, the case to 0..2), hands the templates to
// SetCoverFileTemplates and sets the cover-name values from the rest; the templates in the
// options are those SetCoverFileTemplates made of them.
TImageNameOptions LoadImageNameOptions(TkxIniFile& ini);
// Writes "Filenames" (each template followed by ":"), "Front", "Back", "CD" and "Inlet" (only as
// far as the list reaches), the case, the limits and "CutWholeWords".
void SaveImageNameOptions(TkxIniFile& ini, const TImageNameOptions& options);
