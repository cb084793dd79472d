#pragma once

#include "library/files/chart_info.h"

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>

class TAlbum;
class TAlbumList;
class TSong;

// The play charts: every song the theater plays, for how many seconds, kept in "Charts.mpc"
// (newest first); from these plays each album gets a chart score (seconds played, weighted by
// how recent the play is), its total seconds and the date of its last play, and the albums
// with plays sorted by score are the charts.
//
// Window thread only; takes no locks.
class TChartManager {
public:
    TChartManager();
    ~TChartManager();
    TChartManager(const TChartManager&) = delete;
    TChartManager& operator=(const TChartManager&) = delete;

    // Creates gChartManager, loads the file from the user folder and the settings; logs
    // instead of raising.
    static void Open();
    // Saves the settings, finishes the active plays, saves the file when modified and frees
    // gChartManager; logs instead of raising.
    static void Close();

    // Reads the file (JoinPath(user folder, "Charts.mpc") for an empty name) into Plays. A line
    // whose date is not a valid calendar date is skipped and loading goes on. False when the
    // file is missing.
    bool LoadFromFile(const QString& name);
    // Writes the plays of more than 30 seconds, after the daily backup (a copy), through a
    // temporary file that replaces the old one only once complete; with no such play a file
    // that holds anything is left as it is. True when the file exists.
    bool SaveToFile(const QString& name);
    // Section "Charts" of the settings store.
    void LoadSettings();
    void SaveSettings();

    // The theater's report of a change of playback: code 1 started, 2 paused, 3 stopped,
    // 4 ended, 10 closed; f0..f4 the play flags. Nothing for a nil song or while the program
    // is closing.
    void PlayStateChanged(TSong* song, int code, bool f0, bool f1, bool f2, bool f3, bool f4);
    // Finishes every active play, from the last to the first.
    void FinishActivePlays();
    // Counts the plays not counted yet (all of them after a rebuild) into the albums of the
    // library that match them, and sorts ChartAlbums by score.
    void BuildChartAlbums(TAlbumList& libraryAlbums);
    // The 0-based position in ChartAlbums; -1 when absent.
    int GetChartPosition(const TAlbum* album) const;
    void SetDateEnd(double value);
    // Only 0, 1 or 2, and only a new value, takes effect (a rebuild is then due).
    void SetDiscountType(int value);
    // The seconds the album's songs were played in the recent run of plays (the last 24 hours,
    // up to the first play without a song), and the seconds since the newest play.
    int GetRecentAlbumSeconds(const TAlbum* album, int& secondsSinceLast) const;

    // The chart hook: asked while plays are counted incrementally; false keeps a play out.
    std::function<bool(TChartManager* manager, const QString& text)> OnCountPlay;
    // The clock (local day-based date-time); tests set their own.
    std::function<double()> Now;

    int ProcessedCount = 0;
    bool RebuildNeeded = true;
    QString FileName;
    TChartInfos ActivePlays;
    TChartInfos Plays;
    int MinSeconds = 1;
    double DateStart = 0;
    double DateEnd = 0;
    std::unique_ptr<TAlbumList> ChartAlbums;
    bool Modified = false;
    int DiscountType = 1;

private:
    void Finish(TChartInfo* entry, double now);
    void CountPlay(const TChartInfo& entry, TAlbumList& libraryAlbums, double now, int windowDays);
    const TAlbumList& matchesOf(const TAlbum& keys, TAlbumList& libraryAlbums);

    std::unordered_map<const TAlbum*, int> positions_;
    // The albums each title and artist key pair of a build matched. Matching a play scans the
    // chart and the library fuzzily, so a build asks once per pair, not once per play. Matches
    // found in the library stay right for the whole build; those found among the chart albums
    // are dropped whenever the chart grows, since a new chart album may match them too.
    struct TKeyMatches {
        std::unique_ptr<TAlbumList> albums;
        bool fromChart = false;
    };
    std::unordered_map<QString, TKeyMatches> keyMatches_;
    // The previous play's names and keys: plays come an album's songs at a time.
    QString lastAlbumName_;
    QString lastArtistName_;
    QString lastTitleKey_;
    QString lastArtistKey_;
};

extern TChartManager* gChartManager;
