#pragma once

#include "library/model/filter.h"

#include <QString>

// With a search text: albums whose search score (filled by the album search) is above 0.3;
// without one, or for other items, the chain's answer.
class TFilterSearch : public TFilter {
public:
    TFilterSearch(const QString& text, bool enabled);

    bool Accept(TModelItem* item) override;
    // Text form: the base group, then SearchText (any character kept).
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    static double GetThreshold() { return 0.3; }

    QString SearchText;
};

// Albums whose artist the similar-artists service finds similar to the chosen artist: the
// service's score (low 16 bits) in MinSimilarity..MaxSimilarity and, when rank-limited, its
// list position (high 16 bits) at most MaxRank. Albums of various artists are rejected; without
// the service every album scores 0. Other items get the chain's answer.
class TFilterLastFMSim : public TFilter {
public:
    TFilterLastFMSim(int minSimilarity, int maxSimilarity, bool enabled, bool rankLimited, int maxRank);

    bool Accept(TModelItem* item) override;
    // Text form: the base group, then MinSimilarity, MaxSimilarity, Artist, RankLimited, MaxRank.
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    void SetMinSimilarity(int value);
    void SetMaxSimilarity(int value);
    // Compared exactly.
    void SetArtist(const QString& value);
    void SetRankLimited(bool value);
    void SetMaxRank(int value);

    int MinSimilarity;
    int MaxSimilarity;
    QString Artist;  // whose list the owner loaded into the service; the test reads only the service
    bool RankLimited;
    int MaxRank;
};
