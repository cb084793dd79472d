#include "library/files/chart_info.h"

#include "foundation/system/kx_utils.h"
#include "foundation/text/formatting.h"
#include "library/files/day_time.h"
#include "library/model/song.h"
#include "library/model/song_record.h"

#include <QList>

namespace {

constexpr char kField = 0x1F;
constexpr int kDateLength = 19;
constexpr int kFlagCharacters = 4;
constexpr int kArtistField = 7;

QByteArray dateText(double date)
{
    return FromDays(date).toString(QStringLiteral("MM-dd-yyyy hh-mm-ss")).toLatin1();
}

// Two or four digits at `from`; -1 when any is not a digit.
int digits(const QByteArray& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The date of "mm-dd-yyyy hh-nn-ss"; false when it is no valid calendar date and time.
bool readDate(const QByteArray& text, double& date)
{
    if (text.size() != kDateLength)
        return false;
    const QDate day(digits(text, 6, 4), digits(text, 0, 2), digits(text, 3, 2));
    const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    if (!day.isValid() || !time.isValid())
        return false;
    date = ToDays(day, time);
    return true;
}

}  // namespace

QByteArray TChartInfo::ToLine() const
{
    QByteArray flags(kFlagCharacters, '0');
    for (int bit = 0; bit < kFlagCharacters; ++bit) {
        if (Flags & (1u << bit))
            flags[bit] = '1';
    }
    QByteArray line = dateText(Date);
    for (const QByteArray& field :
         {flags, QByteArray::number(Seconds), QByteArray::number(Length), QByteArray::number(Track),
          RecordText(Title), RecordText(Album), RecordText(Artist)}) {
        line += kField;
        line += field;
    }
    line += kField;
    line += kField;
    return line;
}

std::unique_ptr<TChartInfo> TChartInfo::FromLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(kField);
    if (fields.size() <= kArtistField)
        return nullptr;
    auto entry = std::make_unique<TChartInfo>();
    if (!readDate(fields[0], entry->Date))
        return nullptr;
    for (int bit = 0; bit < fields[1].size() && bit < 32; ++bit) {
        if (fields[1][bit] == '1')
            entry->Flags |= 1u << bit;
    }
    entry->Seconds = PCharToInt(fields[2].constData());
    entry->Length = PCharToInt(fields[3].constData());
    entry->Track = PCharToInt(fields[4].constData());
    QString* texts[] = {&entry->Title, &entry->Album, &entry->Artist};
    for (int i = 0; i < 3; ++i) {
        if (!fields[5 + i].isEmpty())
            *texts[i] = QString::fromUtf8(fields[5 + i]);
    }
    if (entry->Seconds == 60)
        entry->Seconds = entry->Length;
    return entry;
}

void TChartInfo::Stop(double now, TPlayState state)
{
    if (State == kPlaying) {
        const int played = DateTimeDiffSeconds(Date, now);
        Seconds += played;
        if (Song)
            Song->PlayedSeconds += played;
    }
    State = state;
}

TChartInfos::~TChartInfos() = default;

TChartInfo* TChartInfos::Get(int index) const
{
    return index >= 0 && index < Count() ? entries_[std::size_t(index)].get() : nullptr;
}

TChartInfo* TChartInfos::FindBySong(const TSong* song) const
{
    const auto found = bySong_.find(song);
    return found == bySong_.end() ? nullptr : found->second;
}

void TChartInfos::Add(std::unique_ptr<TChartInfo> entry)
{
    Insert(Count(), std::move(entry));
}

void TChartInfos::Insert(int index, std::unique_ptr<TChartInfo> entry)
{
    if (entry->Song)
        bySong_[entry->Song] = entry.get();
    entries_.insert(entries_.begin() + std::clamp(index, 0, Count()), std::move(entry));
}

std::unique_ptr<TChartInfo> TChartInfos::Remove(TChartInfo* entry)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->get() != entry)
            continue;
        std::unique_ptr<TChartInfo> taken = std::move(*it);
        entries_.erase(it);
        const auto mapped = bySong_.find(taken->Song);
        if (mapped != bySong_.end() && mapped->second == entry)
            bySong_.erase(mapped);
        return taken;
    }
    return nullptr;
}

void TChartInfos::PauseOthers(const TSong* song, double now)
{
    for (const auto& entry : entries_) {
        if (entry->Song != song)
            entry->Stop(now, TChartInfo::kPaused);
    }
}

void TChartInfos::Clear()
{
    bySong_.clear();
    entries_.clear();
}
