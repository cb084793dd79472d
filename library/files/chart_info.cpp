/*
 * Converts a play to and from its line of text and keeps lists of plays. ToLine and FromLine must
 * agree on field order and separator, or saved plays can no longer be read. A play gathers its
 * seconds in Stop, which counts from Date to now, so whoever resumes it has to set Date and State
 * anew. TChartInfos owns its entries in a deque, and its song map holds plain pointers into them,
 * so the two have to change together.
 */
#include "library/files/chart_info.h"

#include "foundation/system/kx_utils.h"
#include "foundation/text/formatting.h"
#include "library/files/day_time.h"
#include "library/model/song.h"
#include "library/model/song_record.h"

#include <charconv>
#include <cstring>

namespace {

constexpr char kField = 0x1F;
constexpr int kDateLength = 19;
constexpr int kFlagCharacters = 4;
// Counted from 0: date, flags, seconds, length, track, title, album, artist.
constexpr int kArtistField = 7;

// "mm-dd-yyyy hh-nn-ss", written digit by digit: a million plays are saved at once.
void appendDate(QByteArray& line, double date)
{
    QDate day;
    QTime time;
    FromDays(date, day, time);
    // Fills the digits from the right, with leading zeros: 7 at width 2 gives "07". The buffer
    // holds four digits, the widest field here.
    const auto put = [&line](int value, int width, char after) {
        char digits[4];
        for (int i = width - 1; i >= 0; --i) {
            digits[i] = char('0' + value % 10);
            value /= 10;
        }
        line.append(digits, width);
        if (after)
            line.append(after);
    };
    put(day.month(), 2, '-');
    put(day.day(), 2, '-');
    put(day.year(), 4, ' ');
    put(time.hour(), 2, '-');
    put(time.minute(), 2, '-');
    put(time.second(), 2, 0);
}

// Two or four digits at `from`; -1 when any is not a digit.
int digits(const char* text, int from, int count)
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
bool readDate(const char* text, qsizetype length, double& date)
{
    if (length != kDateLength)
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
    QByteArray line;
    // A UTF-16 unit takes at most three bytes in UTF-8, so the line is normally built without
    // growing the buffer.
    line.reserve(64 + 3 * (Title.size() + Album.size() + Artist.size()));
    appendDate(line, Date);
    line += kField;
    // The lowest bit comes first: flags 5 (bits 0 and 2) give "1010". Bit 4 is not written.
    for (int bit = 0; bit < kFlagCharacters; ++bit)
        line += (Flags & (1u << bit)) ? '1' : '0';
    for (const int number : {Seconds, Length, Track}) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, number);
        line += kField;
        line.append(digits, written.ptr - digits);
    }
    for (const QString* text : {&Title, &Album, &Artist}) {
        line += kField;
        line += RecordText(*text);
    }
    // The first closes the artist field, the second ends the line.
    line += kField;
    line += kField;
    return line;
}

std::unique_ptr<TChartInfo> TChartInfo::FromLine(const QByteArray& line)
{
    // The first eight fields, each up to its 0x1F (the artist's may end the line).
    const char* start[kArtistField + 1];
    qsizetype length[kArtistField + 1];
    const char* cursor = line.constData();
    const char* const end = cursor + line.size();
    int count = 0;
    // Records where each field starts and how long it is, without copying. The last field may end
    // with the line instead of a separator; the break then keeps the cursor from moving past the
    // end.
    while (count <= kArtistField && cursor <= end) {
        const char* stop = static_cast<const char*>(std::memchr(cursor, kField, size_t(end - cursor)));
        if (!stop)
            stop = end;
        start[count] = cursor;
        length[count] = stop - cursor;
        ++count;
        cursor = stop + 1;
        if (stop == end)
            break;
    }
    if (count <= kArtistField)
        return nullptr;
    auto entry = std::make_unique<TChartInfo>();
    if (!readDate(start[0], length[0], entry->Date))
        return nullptr;
    // Accepts more flag characters than ToLine writes, up to the 32 bits of Flags.
    for (int bit = 0; bit < length[1] && bit < 32; ++bit) {
        if (start[1][bit] == '1')
            entry->Flags |= 1u << bit;
    }
    // PCharToInt stops at the first character that is no digit, the 0x1F ending the field.
    entry->Seconds = PCharToInt(start[2]);
    entry->Length = PCharToInt(start[3]);
    entry->Track = PCharToInt(start[4]);
    QString* texts[] = {&entry->Title, &entry->Album, &entry->Artist};
    for (int i = 0; i < 3; ++i) {
        if (length[5 + i] > 0)
            *texts[i] = QString::fromUtf8(start[5 + i], length[5 + i]);
    }
    if (entry->Seconds == 60)
        entry->Seconds = entry->Length;
    return entry;
}

// Adds the time only when leaving kPlaying, so a second Stop counts nothing twice. A play of 40
// seconds, a pause and 30 more seconds give 70, provided Date was reset on resuming.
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

// With several plays of one song in the list, this gives the one registered last.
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
    // Done before the move below, which leaves `entry` empty. A later entry of the same song
    // replaces the earlier one in the map; entries without a song are not mapped.
    if (entry->Song)
        bySong_[entry->Song] = entry.get();
    // An index outside the list is clamped: -1 inserts at the front, one past Count() at the end.
    entries_.insert(entries_.begin() + std::clamp(index, 0, Count()), std::move(entry));
}

std::unique_ptr<TChartInfo> TChartInfos::Remove(TChartInfo* entry)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->get() != entry)
            continue;
        // Ownership is taken before the erase, which would otherwise delete the entry.
        std::unique_ptr<TChartInfo> taken = std::move(*it);
        entries_.erase(it);
        const auto mapped = bySong_.find(taken->Song);
        // The song may by now be mapped to another entry, whose registration must stay.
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
