#pragma once

#include "library/model/filter.h"

// Accepts songs and albums (compilations included) by rating: -2 unrated, -1..3 the five
// levels, above 3 always accepted. Other items get the chain's answer.
class TFilterRating : public TFilter {
public:
    // The values are stored without clamping; OnlyUnrated false.
    TFilterRating(int minRating, int maxRating, int scaleMin, int scaleMax, bool includeUnrated,
                  bool enabled);

    bool Accept(TModelItem* item) override;
    // Text form: the base group, then "ScaleMin ScaleMax MinRating MaxRating OnlyUnrated
    // IncludeUnrated", each ended by 0x1E, and 0x1F.
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    // Clamped to ScaleMin..ScaleMax first.
    void SetMinRating(int value);
    void SetMaxRating(int value);
    void SetOnlyUnrated(bool value);
    void SetIncludeUnrated(bool value);
    // IncludeUnrated + 2 x OnlyUnrated.
    int GetUnratedMode() const;
    // OnlyUnrated := mode > 1, IncludeUnrated := mode odd; Changed always.
    void SetUnratedMode(int mode);
    // The full scale with unrated items; no event.
    void Reset();
    // MinRating + 128 x IncludeUnrated + 3.
    int GetPackedMinimum() const;
    // A new filter with the same values sharing Next and OnChange; the caller owns it.
    TFilterRating* Clone() const;

    int ScaleMin;
    int ScaleMax;
    int MinRating;
    int MaxRating;
    bool OnlyUnrated = false;
    bool IncludeUnrated;
};
