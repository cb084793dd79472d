/*
 * Writes the cache out as text, reads it back and answers lookups in it. SaveToFile and
 * LoadFromFile share one field order: the array written by the first must match the case numbers
 * of the second. Loading parses without the lock and hands each accepted record to Put, which
 * locks for that one insertion. Since lock_ is not recursive, no method may call another locking
 * method while it holds it.
 */
#include "tags/dns/track_dns_info_db.h"

#include "foundation/files/safe_save.h"

#include <QFile>

namespace {

// FieldText keeps both bytes out of the stored texts. SaveToFile writes only the first, but
// LoadFromFile ends a record at either the second or the line's end.
constexpr char kFieldSeparator = '\x1E';
constexpr char kRecordSeparator = '\x1F';

// Replacing single bytes of UTF-8 is sound here because all four are ASCII, and ASCII values do
// not occur inside a multi-byte character. The length stays the same: "A\nB" becomes "A B".
QByteArray FieldText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes)
        if (c == '\r' || c == '\n' || c == kFieldSeparator || c == kRecordSeparator)
            c = ' ';
    return bytes;
}

// The lookups call this while they hold lock_, so no Put can displace and free the record during
// the copy.
std::unique_ptr<TTrackFileInfoQuery> CopyOf(const TTrackFileInfoQuery& record)
{
    return std::make_unique<TTrackFileInfoQuery>(record);
}

// Decimal digits with an optional leading "-"; 0 for anything else.
int64_t Number(const QByteArray& text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    return ok ? v : 0;
}

}  // namespace

bool TTrackDNSInfoDB::SaveToFile(const QString& fileName) const
{
    QByteArray out("1.0\r\n");
    {
        // The lock covers only the walk over records_. It is released before the file is written,
        // so a slow disk does not hold up lookups.
        std::lock_guard<std::mutex> guard(lock_);
        for (const auto& [key, r] : records_) {
            if (r->AudioChecksum == 0 || r->FullPath().isEmpty() || r->Fingerprint.isEmpty())
                continue;
            // The checksum is written as a signed number: 0xFFFFFFFFFFFFFFFF becomes "-1", and the
            // cast in LoadFromFile turns it back into the same 64 bits.
            const QByteArray fields[] = {QByteArray::number(qlonglong(r->AudioChecksum)),
                                         FieldText(r->Fingerprint),
                                         QByteArray::number(r->DurationMs),
                                         FieldText(r->FullPath()),
                                         QByteArray::number(r->FileSize),
                                         FieldText(r->PUID),
                                         FieldText(r->SecondId),
                                         FieldText(r->ReleaseId),
                                         FieldText(r->Artist()),
                                         FieldText(r->Album()),
                                         FieldText(r->Title()),
                                         FieldText(r->TrackText()),
                                         FieldText(r->Year()),
                                         FieldText(r->GenreText())};
            for (const QByteArray& f : fields) {
                out.append(f);
                // The last field needs its separator too, because LoadFromFile counts a field only
                // when it finds the separator behind it.
                out.append(kFieldSeparator);
            }
            out.append("\r\n");
        }
    }
    return SaveFileSafely(fileName, out, 0);
}

bool TTrackDNSInfoDB::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = file.readAll();
    if (all.isEmpty())
        return false;
    // The text behind the final line break becomes an empty last line; it yields a record without
    // fields, which the check after parsing drops.
    const QList<QByteArray> lines = all.split('\n');
    try {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (line.endsWith('\r'))
                line.chop(1);
            // A 0x1F ends the record as the line's end does.
            const qsizetype stop = line.indexOf(kRecordSeparator);
            if (stop >= 0)
                line.truncate(stop);
            auto record = std::make_unique<TTrackFileInfoQuery>();
            int field = 0;
            qsizetype begin = 0;
            // begin moves past the separator before the next search uses it. Text after the last
            // separator is ignored.
            for (qsizetype at = line.indexOf(kFieldSeparator); at >= 0;
                 begin = at + 1, at = line.indexOf(kFieldSeparator, begin)) {
                const QByteArray raw = line.mid(begin, at - begin);
                const QString text = QString::fromUtf8(raw);
                switch (++field) {
                case 1:
                    record->AudioChecksum = uint64_t(Number(raw));
                    break;
                case 2:
                    record->Fingerprint = text;
                    break;
                case 3:
                    record->DurationMs = int32_t(Number(raw));
                    break;
                case 4:
                    record->SetFullPath(text);
                    break;
                case 5:
                    record->FileSize = uint32_t(Number(raw));
                    break;
                case 6:
                    record->PUID = text;
                    break;
                case 7:
                    record->SecondId = text;
                    break;
                case 8:
                    record->ReleaseId = text;
                    break;
                case 9:
                    record->SetArtist(text);
                    break;
                case 10:
                    record->SetAlbum(text);
                    break;
                case 11:
                    record->SetTitle(text);
                    break;
                case 12:
                    record->SetTrackText(text);
                    record->TrackNumber = int32_t(Number(raw));
                    break;
                case 13:
                    record->SetYear(text);
                    break;
                case 14:
                    record->StoreGenreText(text);
                    break;
                // Fields beyond the fourteenth are skipped, so a longer line still loads.
                default:
                    break;
                }
            }
            if (record->DurationMs != 0 && record->AudioChecksum != 0 && !record->Fingerprint.isEmpty()) {
                // Identified has no field of its own in the file; it is derived from the release
                // id.
                record->Identified = !record->ReleaseId.isEmpty();
                // The displaced record is dropped at once, so for a repeated checksum the later
                // line wins, also over a record that was in the cache before loading.
                Put(std::move(record));
            }
        }
    } catch (...) {
        // Records stored before the exception stay in the cache.
        return false;
    }
    return true;
}

std::unique_ptr<TTrackFileInfoQuery> TTrackDNSInfoDB::Put(std::unique_ptr<TTrackFileInfoQuery> record)
{
    if (!record)
        return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    // For a new checksum operator[] creates an empty slot, so displaced is null. The key must be
    // read before record is moved from.
    auto& slot = records_[int64_t(record->AudioChecksum)];
    std::unique_ptr<TTrackFileInfoQuery> displaced = std::move(slot);
    slot = std::move(record);
    return displaced;
}

std::unique_ptr<TTrackFileInfoQuery> TTrackDNSInfoDB::FindByKey(uint64_t checksum) const
{
    std::lock_guard<std::mutex> guard(lock_);
    // The same cast as in Put, so checksums of 2^63 and above are found under their negative keys.
    const auto it = records_.find(int64_t(checksum));
    return it == records_.end() ? nullptr : CopyOf(*it->second);
}

std::unique_ptr<TTrackFileInfoQuery> TTrackDNSInfoDB::FindByFileName(const QString& fileName) const
{
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& [key, r] : records_)
        if (r->FullPath() == fileName)
            return CopyOf(*r);
    return nullptr;
}

int TTrackDNSInfoDB::Count() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return int(records_.size());
}
