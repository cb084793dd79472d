/*
 * Decides by file dates whether a folder passes, using the threshold and start time that Apply
 * stores. AcceptsFolder searches level by level and stops at the first audio file
 * DateFilterAccepts lets through. Dates are cached by path and Apply does not clear them, so a new
 * period reuses dates already read.
 */
#include "studio/window/date_filter.h"

#include "foundation/system/system_services.h"
#include "tags/facade/audio_types.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int64_t kDateFilterTestMs = 20000;
constexpr int kDateFilterDepth = 3;

int64_t dateFilterNowSeconds(const std::function<int64_t()>& now)
{
    return now ? now() : QDateTime::currentSecsSinceEpoch();
}

}  // namespace

// An index outside the table is clamped, so 30 becomes 24. At a clock of 1000000, index 1 gives
// the threshold 913600.
void TDateFilter::Apply(int periodIndex)
{
    PeriodIndex = std::clamp(periodIndex, 0, int(kDatePeriods.size()) - 1);
    thresholdSeconds_ = dateFilterNowSeconds(NowSeconds) - kDatePeriods[size_t(PeriodIndex)];
    appliedMs_ = GetTimeMs64();
}

bool TDateFilter::DateFilterAccepts(const QString& path)
{
    if (path.isEmpty() || GetTimeMs64() - appliedMs_ >= kDateFilterTestMs)
        return true;
    auto known = fileDates_.constFind(path);
    if (known == fileDates_.constEnd()) {
        const QFileInfo info(path);
        const QDateTime written = info.lastModified();
        const QDateTime born = info.birthTime();
        // The earlier date counts: written at 500 and born at 900 gives 500. Without a valid write
        // time the date cannot rise above 0.
        int64_t date = written.isValid() ? written.toSecsSinceEpoch() : 0;
        if (born.isValid())
            date = std::min<int64_t>(date, born.toSecsSinceEpoch());
        known = fileDates_.insert(path, date);
    }
    // A file without a date (0) never passes.
    return *known > 0 && *known > thresholdSeconds_;
}

bool TDateFilter::AcceptsFolder(const QString& folder)
{
    // Period 0 would put the threshold at the moment of applying and shut out older files, so it
    // must leave here.
    if (!FilterOn || PeriodIndex == 0)
        return true;
    // Breadth by level: the folder's own files, then each level below, down to three.
    QStringList level {folder};
    // Depth 0 is the folder itself and depth 3 the last level whose files are tested.
    for (int depth = 0; depth <= kDateFilterDepth && !level.isEmpty(); ++depth) {
        QStringList next;
        for (const QString& dir : std::as_const(level)) {
            const QDir d(dir);
            for (const QFileInfo& file : d.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
                if (IsSupportedAudioFile(file.filePath()) && DateFilterAccepts(file.filePath()))
                    return true;
            for (const QFileInfo& sub :
                 d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
                next << sub.filePath();
        }
        level = next;
    }
    return false;
}
