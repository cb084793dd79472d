#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

class TSong;

// One play of a song in the charts.
class TChartInfo {
public:
    enum TPlayState : std::uint8_t { kNew = 0, kPlaying = 1, kPaused = 2, kFinished = 3 };

    // The line of "Charts.mpc": the date "mm-dd-yyyy hh-nn-ss", then 0x1F and each of the four
    // flag characters (bits 0..3), seconds, length, track, title, album and artist followed by
    // 0x1F, and one more 0x1F. Texts are UTF-8 with CR, LF, 0x1E and 0x1F written as blanks.
    QByteArray ToLine() const;
    // Reads such a line into an entry of its own (Song nil). Null for a line that ends before
    // the artist field or whose date is not a valid calendar date and time. A seconds field of
    // exactly 60 is taken as the length.
    static std::unique_ptr<TChartInfo> FromLine(const QByteArray& line);

    // While playing: the whole seconds since Date go to Seconds and to the song's played
    // seconds. The state becomes `state`.
    void Stop(double now, TPlayState state);

    std::uint8_t State = kNew;
    QString Artist;
    QString Album;
    QString Title;
    std::int32_t Track = 0;
    double Date = 0;  // local day-based date-time of the last start or resume; 0 for a new entry
    std::int32_t Seconds = 0;
    std::int32_t Length = 0;
    std::uint32_t Flags = 0;  // bit 0 started by the user, 1 repeat all, 2 random, 3 playlist deck, 4 shuffle
    TSong* Song = nullptr;  // not owned; nil for entries read from the file
};

// A list of plays that owns them, with a map from song to entry.
class TChartInfos {
public:
    TChartInfos() = default;
    ~TChartInfos();
    TChartInfos(const TChartInfos&) = delete;
    TChartInfos& operator=(const TChartInfos&) = delete;

    int Count() const { return int(entries_.size()); }
    // Nil outside the list.
    TChartInfo* Get(int index) const;
    TChartInfo* FindBySong(const TSong* song) const;
    // Add and Insert take the entry and register its song.
    void Add(std::unique_ptr<TChartInfo> entry);
    void Insert(int index, std::unique_ptr<TChartInfo> entry);
    // Takes the entry out of the list and gives it back.
    std::unique_ptr<TChartInfo> Remove(TChartInfo* entry);
    // Pauses every entry whose song differs.
    void PauseOthers(const TSong* song, double now);
    void Clear();

private:
    std::deque<std::unique_ptr<TChartInfo>> entries_;
    std::unordered_map<const TSong*, TChartInfo*> bySong_;
};
