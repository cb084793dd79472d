/*
 * Lays out one row of box and minutes for each kind of data and runs a timer that saves the rows
 * that are due. A row's value as TAutosaveRow is its index in kRows, boxes_ and minutes_, so these
 * orders must agree. Each box's Tag counts timer passes since the row's last save; the timer
 * raises the counts and saveDueRows compares them with the minutes. Control changes go to the
 * settings at once, and the host is asked to write them.
 */
#include "theater/window/options/autosave_page.h"

#include "foundation/text/log.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/window/options/page_controls.h"

#include <exception>

namespace {

// The box and spin texts become the controls' names; logName is the label without its colon, for
// the log lines.
struct TRowInfo {
    const char* label;
    const char* logName;
    const char* box;
    const char* spin;
};

// A new kind needs its entry here at its enum position, and a case in both functions below.
constexpr std::array<TRowInfo, kAutosaveRowCount> kRows = {{
    {"Playlists:", "Playlists", "cbAutosavePlaylists", "spAutosavePlaylistsTimeout"},
    {"Charts:", "Charts", "cbAutosaveCharts", "spAutosaveChartsTimeout"},
    {"Ratings:", "Ratings", "cbAutosaveRatings", "spAutosaveRatingsTimeout"},
    {"Lyrics:", "Lyrics", "cbAutosaveLyrics", "spAutosaveLyricsTimeout"},
    {"Tag-DB:", "Tag-DB", "cbAutosaveTags", "spAutosaveTagsTimeout"},
}};

// Returns a reference, so the constructor reads and the click handler writes through the same
// function. Tags leaves the switch for the last return, which gives every path a result.
bool& boxSetting(TAutosaveSettings& s, TAutosaveRow row)
{
    switch (row) {
    case TAutosaveRow::Playlists:
        return s.Playlists;
    case TAutosaveRow::Charts:
        return s.Charts;
    case TAutosaveRow::Ratings:
        return s.Ratings;
    case TAutosaveRow::Lyrics:
        return s.Lyrics;
    case TAutosaveRow::Tags:
        break;
    }
    return s.Tags;
}

int& minutesSetting(TAutosaveSettings& s, TAutosaveRow row)
{
    switch (row) {
    case TAutosaveRow::Playlists:
        return s.PlaylistsTimeout;
    case TAutosaveRow::Charts:
        return s.ChartsTimeout;
    case TAutosaveRow::Ratings:
        return s.RatingsTimeout;
    case TAutosaveRow::Lyrics:
        return s.LyricsTimeout;
    case TAutosaveRow::Tags:
        break;
    }
    return s.TagsTimeout;
}

}  // namespace

TAutosavePage::TAutosavePage(vcl::TWinControl* parent, TAutosaveHost& host, TAutosaveSettings& settings)
    : host_(host), settings_(settings)
{
    for (int i = 0; i < kAutosaveRowCount; ++i) {
        const TRowInfo& info = kRows[size_t(i)];
        const auto row = TAutosaveRow(i);
        // Rows are 30 apart: 12, 42, 72 and so on.
        const int top = 12 + i * 30;
        MakeOptionControl<vcl::TLabel>(parent, "", vcl::Bounds(12, top + 3, 80, 20),
                                       QString::fromLatin1(info.label));
        auto* box = MakeOptionControl<vcl::TCheckBox>(parent, info.box, vcl::Bounds(96, top, 70, 24),
                                                      QStringLiteral("Every"));
        // Value first, handler second, here and for the spin edit, so that building the page does
        // not ask the host to write options.
        box->SetChecked(boxSetting(settings_, row));
        box->OnClick = [this, row](vcl::TComponent*) { cbAutosaveRatingsClick(row); };
        auto* spin = MakeOptionControl<vcl::TSpinEdit>(parent, info.spin, vcl::Bounds(170, top, 70, 24));
        spin->SetRange(5, 240);
        spin->SetIncrement(5);
        spin->SetValue(minutesSetting(settings_, row));
        spin->OnChange = [this, row](vcl::TComponent*) { spAutosaveRatingsTimeoutChange(row); };
        MakeOptionControl<vcl::TLabel>(parent, "", vcl::Bounds(246, top + 3, 60, 20),
                                       QStringLiteral("minutes"));
        boxes_[size_t(i)] = box;
        minutes_[size_t(i)] = spin;
    }
    // Second names for the same controls, in row order.
    cbAutosavePlaylists = boxes_[0];
    cbAutosaveCharts = boxes_[1];
    cbAutosaveRatings = boxes_[2];
    cbAutosaveLyrics = boxes_[3];
    cbAutosaveTags = boxes_[4];
    spAutosavePlaylistsTimeout = minutes_[0];
    spAutosaveChartsTimeout = minutes_[1];
    spAutosaveRatingsTimeout = minutes_[2];
    spAutosaveLyricsTimeout = minutes_[3];
    spAutosaveTagsTimeout = minutes_[4];

    tmAutosaveCheck = new vcl::TTimer(parent);
    tmAutosaveCheck->Name = QStringLiteral("tmAutosaveCheck");
    tmAutosaveCheck->SetInterval(kCheckIntervalMs);
    tmAutosaveCheck->SetOnTimer([this](vcl::TComponent*) { tmAutosaveCheckTimer(); });
}

int TAutosavePage::Counter(TAutosaveRow row) const
{
    return boxes_[size_t(row)]->Tag;
}

void TAutosavePage::tmAutosaveCheckTimer()
{
    if (!tmAutosaveCheck->Enabled())
        return;
    // Off during the pass, so a save that lets timer messages through cannot start a second pass
    // inside the first. Each way out from here has to switch it on again.
    tmAutosaveCheck->SetEnabled(false);
    if (!host_.AutosaveWorking()) {
        tmAutosaveCheck->SetEnabled(true);
        return;
    }
    // Unticked rows count too, so a row ticked late may be due on the very next pass. Counts stand
    // still while the host reports that autosaving is not working.
    for (vcl::TCheckBox* box : boxes_)
        box->Tag = (box->Tag + 1) % kCounterWrap;
    saveDueRows();
    tmAutosaveCheck->SetEnabled(true);
}

void TAutosavePage::saveDueRows()
{
    // The try encloses the whole loop: a failed save skips the remaining rows of this pass. The
    // failed row keeps its count and is tried again next pass, and the timer gets switched back on
    // by the caller.
    try {
        for (int i = 0; i < kAutosaveRowCount; ++i) {
            const auto row = TAutosaveRow(i);
            vcl::TCheckBox* box = boxes_[size_t(i)];
            // At least, not exactly: a row set to 10 that the host refuses at 10 is asked about
            // again at 11.
            if (!box->Checked() || box->Tag < minutes_[size_t(i)]->Value() || !host_.CanAutosave(row))
                continue;
            const QString name = QString::fromLatin1(kRows[size_t(i)].logName);
            LogLine(QStringLiteral("Auto-Saving %1 begin").arg(name));
            host_.Autosave(row);
            LogLine(QStringLiteral("Auto-Saving %1 end").arg(name));
            // Reset only once the save has returned, so a failure does not count as a save.
            box->Tag = 0;
        }
    } catch (const std::exception& e) {
        LogLine(QStringLiteral("Auto-Saving failed: ") + QString::fromUtf8(e.what()));
    }
}

void TAutosavePage::cbAutosaveRatingsClick(TAutosaveRow row)
{
    boxSetting(settings_, row) = boxes_[size_t(row)]->Checked();
    host_.WriteAutosaveOptions();
}

void TAutosavePage::spAutosaveRatingsTimeoutChange(TAutosaveRow row)
{
    minutesSetting(settings_, row) = minutes_[size_t(row)]->Value();
    // The record takes the new minutes in any case, but they are written out only while autosaving
    // works; a click on a box is written without this test.
    if (host_.AutosaveWorking())
        host_.WriteAutosaveOptions();
}
