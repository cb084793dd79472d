#pragma once

#include "library/model/filter.h"

class TAlbum;

// Albums by their place in the play charts: rejected without a chart score; else accepted when
// their 1-based chart position lies in FirstPosition..LastPosition. Other items get the chain's
// answer.
class TFilterCharts : public TFilter {
public:
    TFilterCharts(int firstPosition, int lastPosition, bool enabled);

    bool Accept(TModelItem* item) override;
    // Text form: the base group, then FirstPosition and LastPosition.
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    void SetFirstPosition(int value);
    void SetLastPosition(int value);

    int FirstPosition;
    int LastPosition;
};

// Albums whose songs add up to at least MinSeconds (MaxSeconds is kept, not tested). Other
// items get the chain's answer.
class TFilterPlaytime : public TFilter {
public:
    TFilterPlaytime(int minSeconds, int maxSeconds, bool enabled);

    bool Accept(TModelItem* item) override;
    // Text form: the base group, then MinSeconds and MaxSeconds.
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    void SetMinimum(int value);

    int MinSeconds;
    int MaxSeconds;
};

// Albums played for at least Minutes whole minutes; other items pass.
class TFilterPopular : public TFilter {
public:
    TFilterPopular(int minutes, bool enabled);

    bool Accept(TModelItem* item) override;
    // The album alone, whether the filter is on or not (the browser's popular badge).
    bool Accepts(const TAlbum& album) const;
    // Text form: the base group, then Minutes.
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    // At most 1200.
    void SetMinutes(int value);

    int Minutes;
};
