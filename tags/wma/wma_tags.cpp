#include "tags/wma/wma_tags.h"

#include "foundation/text/log.h"
#include "platform/files/file_name_bytes.h"
#include "platform/files/regular_file.h"
#include "platform/vcl/clock/thread_cpu_time.h"
#include "platform/wmf/asf_editor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMaxAttributes = 100;
constexpr int kMaxNameLength = 255;  // characters; the name buffer holds 256
// A file whose header costs more than this much of the opening thread's processor time is
// refused. Processor time, not the clock: on a busy machine the clock runs on while the thread
// waits its turn, and a sound file would be refused (its tags, length and rate lost to the
// library) for the machine's load rather than its own. A file that hangs the read is bounded by
// the caller's wait (kThreadWaitMs).
constexpr std::int64_t kReadOpenLimitMs = 200;
constexpr std::int64_t kWriteOpenLimitMs = 300;
constexpr int kThreadWaitMs = 2000;
constexpr qsizetype kPictureMin = 4096;  // values of this size or less are skipped
constexpr qsizetype kPictureMax = 2 * 1024 * 1024;
constexpr qsizetype kPictureDataMax = 1024 * 1024;

std::mutex gRuntimeLock;
bool gRuntimeLoaded = false;
std::atomic<bool> gRuntimeUnusable {false};

void ReadPic(const QString& fileName, const wmf::Attribute& attribute, TWMATagData& data)
{
    wmf::Picture picture;
    if (!wmf::ParsePictureValue(attribute.Value, picture))
        return;
    if (picture.Data.size() > kPictureDataMax)
        return;
    const QString mime = picture.MimeType.toLower();
    uint32_t kind = 0;
    if (mime == QLatin1String("image/jpg") || mime == QLatin1String("image/jpeg"))
        kind = 2;
    else if (mime == QLatin1String("image/bmp"))
        kind = 1;
    else if (mime == QLatin1String("image/png"))
        kind = 3;
    if (kind == 0)
        return;
    try {
        data.PictureData = picture.Data;
        data.PictureSize = uint32_t(picture.Data.size());
        data.PictureKind = kind;
        data.HasPicture = true;
    } catch (...) {
        LogError(QStringLiteral("WM9 exception in ReadPic ") + fileName);
        data.HasPicture = false;
    }
}

// The number at the start of a text, as the runtime's readers take "4" or "4/12".
bool LeadingNumber(const QString& text, int& number)
{
    qsizetype end = 0;
    const QString t = text.trimmed();
    while (end < t.size() && (t[end].isDigit() || (end == 0 && t[end] == QLatin1Char('-'))))
        ++end;
    bool ok = false;
    number = t.left(end).toInt(&ok);
    return ok;
}

// What a pass over the attributes keeps aside until it has seen them all.
struct AttributeReading {
    int& FoundCount;  // main attributes found
    uint32_t CurrentBitrate = 0;
    int TextTrack = 0;  // a text "TRACK", zero-based in the file
    bool TrackFromText = false;
};

void ReadDword(const QString& name, uint32_t value, TWMATagData& data, AttributeReading& reading)
{
    if (name == QLatin1String("BITRATE")) {
        data.Bitrate = value;
    } else if (name == QLatin1String("CURRENTBITRATE")) {
        reading.CurrentBitrate = value;
    } else if (name == QLatin1String("SHAREDUSERRATING")) {
        data.UserRating = int32_t(value);
    } else if (name == QLatin1String("TRACK")) {
        if (!reading.TrackFromText)
            data.TrackNumber = int32_t(value) + 1;
        ++reading.FoundCount;
    } else if (name == QLatin1String("TRACKNUMBER")) {
        if (data.TrackNumber == 0)
            data.TrackNumber = int32_t(value);
        ++reading.FoundCount;
    }
}

// The track attributes given as texts; false for any other name.
bool ReadTrackText(const QString& name, const QString& text, TWMATagData& data, AttributeReading& reading)
{
    int n = 0;
    if (name == QLatin1String("TRACK")) {
        if (!reading.TrackFromText && LeadingNumber(text, n)) {
            reading.TextTrack = std::max(n + 1, 1);
            reading.TrackFromText = true;
        }
    } else if (name == QLatin1String("TRACKNUMBER")) {
        if (LeadingNumber(text, n))
            data.TrackNumber = std::max(n, 0);
    } else {
        return false;
    }
    ++reading.FoundCount;
    return true;
}

void ReadString(const QString& name, const QString& text, TWMATagData& data, AttributeReading& reading)
{
    // The main texts: the first of each name counts.
    const std::pair<const char*, QString*> once[] = {{"ALBUMARTIST", &data.AlbumArtist},
                                                     {"AUTHOR", &data.Author},
                                                     {"TITLE", &data.Title},
                                                     {"ALBUMTITLE", &data.AlbumTitle},
                                                     {"YEAR", &data.Year}};
    // The others: the last of each name counts (a genre: the first).
    const std::pair<const char*, QString*> last[] = {{"ENCODEDBY", &data.EncodedBy},
                                                     {"ENCODEBY", &data.EncodedBy},
                                                     {"WMFSDKVERSION", &data.SdkVersion},
                                                     {"COMPOSER", &data.Composer},
                                                     {"URL", &data.Url},
                                                     {"DESCRIPTION", &data.Description},
                                                     {"LYRICS", &data.Lyrics},
                                                     {"LYRICS_SYNCHRONIZED", &data.Lyrics},
                                                     {"COPYRIGHT", &data.Copyright}};
    for (const auto& [key, field] : once) {
        if (name == QLatin1String(key)) {
            if (field->isEmpty())
                *field = text;
            ++reading.FoundCount;
            return;
        }
    }
    for (const auto& [key, field] : last) {
        if (name == QLatin1String(key)) {
            *field = text;
            return;
        }
    }
    if (name == QLatin1String("GENRE")) {
        if (data.Genre.isEmpty())
            data.Genre = text;
        return;
    }
    ReadTrackText(name, text, data, reading);
}

void ReadAttribute(const QString& fileName, const wmf::Attribute& attribute, bool readPicture,
                   TWMATagData& data, AttributeReading& reading)
{
    if (attribute.Name.isEmpty() || attribute.Value.isEmpty() || attribute.Name.size() > kMaxNameLength)
        return;
    QString name = attribute.Name.toUpper();
    if (name.size() > 4 && name.startsWith(QLatin1String("WM/")))
        name.remove(0, 3);

    switch (attribute.Type) {
    case wmf::AttributeType::Dword:
        ReadDword(name, uint32_t(wmf::ValueNumber(attribute)), data, reading);
        break;
    case wmf::AttributeType::String:
        ReadString(name, wmf::ValueText(attribute.Value), data, reading);
        break;
    case wmf::AttributeType::Binary:
        if (readPicture && name == QLatin1String("PICTURE") && attribute.Value.size() > kPictureMin
            && attribute.Value.size() < kPictureMax)
            ReadPic(fileName, attribute, data);
        break;
    case wmf::AttributeType::Bool:
        if (name == QLatin1String("ISVBR"))
            data.IsVBR = wmf::ValueNumber(attribute) != 0;
        break;
    case wmf::AttributeType::Qword: {
        const uint64_t value = wmf::ValueNumber(attribute);
        if (name == QLatin1String("FILESIZE"))
            data.FileSize = uint32_t(value);
        else if (name == QLatin1String("DURATION"))
            data.Duration = uint32_t(value / 10000000);
        break;
    }
    default:
        break;
    }
}

// The fallbacks once every attribute is seen, and the bitrate in kbit/s.
void FinishRecord(TWMATagData& data, const AttributeReading& reading)
{
    if (data.TrackNumber == 0 && reading.TextTrack > 0)
        data.TrackNumber = reading.TextTrack;
    if (data.Author.isEmpty())
        data.Author = data.AlbumArtist;
    if (data.IsVBR && reading.CurrentBitrate > 0)
        data.Bitrate = reading.CurrentBitrate;
    if (data.Duration == 0 && data.FileSize > 0 && data.Bitrate > 0)
        data.Duration
            = uint32_t(std::nearbyint(double(data.FileSize) * 8.0 / (data.Bitrate / 1000.0) / 1000.0));
    if (data.Bitrate > 0)
        data.Bitrate = uint32_t(std::nearbyint(data.Bitrate / 1000.0));
}

// One file's read on the worker thread. Its fields are the thread's until the read is
// counted as ended in its batch, and the caller's after that.
struct ShowTagsThreadInfo {
    ShowTagsThreadInfo() = default;
    ShowTagsThreadInfo(const ShowTagsThreadInfo&) = delete;
    ShowTagsThreadInfo& operator=(const ShowTagsThreadInfo&) = delete;
    ~ShowTagsThreadInfo()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    bool Done = false;
    int ExitCode = 0;
    QString FileName;
    int Fd = -1;  // the thread's own duplicate of the caller's descriptor, or -1 to open by name
    bool ReadAhead = false;  // opened by name into Fd on the thread, so its status is read once
    qint64 FileSize = 0;  // the size of the file a read ahead opened
    TWMATagData Data;
    int FoundCount = 0;
    bool ReadPicture = false;
    bool Result = false;
};

// The reads handed to a worker in one go. Shared between the waiting caller and the thread, so
// an abandoned thread still finds it alive and the caller never sees its late writes.
struct ShowTagsBatch {
    std::mutex Lock;
    std::condition_variable Finished;
    std::vector<std::unique_ptr<ShowTagsThreadInfo>> Reads;
    size_t Ended = 0;  // the reads before this one have ended
    std::chrono::steady_clock::time_point LastEnded;
    bool Abandoned = false;
};

std::function<void(const QString&)> gBeforeReadForTests;

int ShowTagsThreadCall(ShowTagsThreadInfo& info)
{
    try {
        if (gBeforeReadForTests) {
            // A copy: the hook may be replaced while an abandoned read still runs it.
            const auto hook = gBeforeReadForTests;
            hook(info.FileName);
        }
        if (info.ReadAhead) {
            info.Fd = OpenRegularFile(EncodeFileNameBytes(info.FileName), O_RDONLY, 0666, &info.FileSize);
            if (info.Fd < 0)
                return 0;
        }
        info.Result = ShowTags(info.FileName, info.Data, info.FoundCount, info.ReadPicture, info.Fd);
        // Let go at once: a batch may hold a whole folder's files.
        if (info.Fd >= 0) {
            ::close(info.Fd);
            info.Fd = -1;
        }
        info.Done = true;
        return 0;
    } catch (...) {
        LogError(QStringLiteral("WM9 exception in ShowTagsThreadCall"));
        return 1;
    }
}

// The reading thread of one calling thread: started on its first read and kept, since a thread
// per file costs more than most reads. A read that does not end in time keeps its thread; the
// caller gives that thread up (it ends once the read returns) and the next read starts another.
class ShowTagsWorker {
public:
    ShowTagsWorker() : queue_(std::make_shared<Queue>())
    {
        std::thread([queue = queue_] { run(*queue); }).detach();
    }
    ~ShowTagsWorker() { stop(); }
    ShowTagsWorker(const ShowTagsWorker&) = delete;
    ShowTagsWorker& operator=(const ShowTagsWorker&) = delete;

    void Post(const std::shared_ptr<ShowTagsBatch>& batch)
    {
        {
            std::lock_guard<std::mutex> lock(queue_->Lock);
            queue_->Job = batch;
        }
        queue_->Changed.notify_one();
    }

private:
    struct Queue {
        std::mutex Lock;
        std::condition_variable Changed;
        std::shared_ptr<ShowTagsBatch> Job;
        bool Stopped = false;
    };

    static void run(Queue& queue)
    {
        for (;;) {
            std::shared_ptr<ShowTagsBatch> job;
            {
                std::unique_lock<std::mutex> lock(queue.Lock);
                queue.Changed.wait(lock, [&] { return queue.Stopped || queue.Job; });
                if (queue.Stopped)
                    return;
                job = std::move(queue.Job);
            }
            runBatch(*job);
        }
    }

    // The caller is woken once, when the batch has ended: it renews its wait from the time of
    // the last read that ended, so a read per file costs no hand-over.
    static void runBatch(ShowTagsBatch& batch)
    {
        for (std::unique_ptr<ShowTagsThreadInfo>& read : batch.Reads) {
            read->ExitCode = ShowTagsThreadCall(*read);
            std::lock_guard<std::mutex> lock(batch.Lock);
            if (batch.Abandoned)
                return;
            ++batch.Ended;
            batch.LastEnded = std::chrono::steady_clock::now();
        }
        batch.Finished.notify_all();
    }

    void stop()
    {
        std::lock_guard<std::mutex> lock(queue_->Lock);
        queue_->Stopped = true;
        queue_->Changed.notify_one();
    }

    std::shared_ptr<Queue> queue_;
};

thread_local std::unique_ptr<ShowTagsWorker> tWorker;

}  // namespace

void ClearWMATagData(TWMATagData& data)
{
    data = TWMATagData();
}

TagTexts WMATagTexts(const TWMATagData& data)
{
    return TagTexts {data.Title, data.Author, data.AlbumTitle, data.Description,
                     data.Year,  data.Genre,  data.TrackNumber};
}

int WMARatingToStars(int rating)
{
    if (rating >= 1 && rating <= 24)
        return 1;
    if (rating >= 25 && rating <= 49)
        return 2;
    if (rating >= 50 && rating <= 74)
        return 3;
    if (rating >= 75 && rating <= 98)
        return 4;
    if (rating == 99)
        return 5;
    return 0;
}

int GetWMVVersion()
{
    return wmf::GetRuntimeVersion().Major;
}

QString GetWMVVersionStr()
{
    const wmf::RuntimeVersion v = wmf::GetRuntimeVersion();
    if (v.Major == 0)
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}

bool LoadWMRuntime()
{
    if (gRuntimeUnusable)
        return false;
    std::lock_guard<std::mutex> lock(gRuntimeLock);
    if (!gRuntimeLoaded) {
        if (GetWMVVersion() < 9) {
            gRuntimeUnusable = true;
            return false;
        }
        gRuntimeLoaded = true;
        LogLine(QStringLiteral("WM-API version: ") + GetWMVVersionStr());
    }
    const bool usable = gRuntimeLoaded && !gRuntimeUnusable;
    if (!usable)
        LogError(QStringLiteral("Failed to load WM9 Library"));
    return usable;
}

bool ShowTags(const QString& fileName, TWMATagData& data, int& foundCount, bool readPicture, int fd)
{
    foundCount = 0;
    if (!LoadWMRuntime())
        return false;
    try {
        ClearWMATagData(data);
        std::unique_ptr<wmf::MetadataEditor> editor = wmf::WMCreateEditor();
        if (!editor) {
            gRuntimeUnusable = true;
            return false;
        }
        const std::int64_t started = GetThreadCpuTimeMs();
        if (!(fd >= 0 ? editor->Open(fd, fileName) : editor->Open(fileName)))
            return false;
        if (GetThreadCpuTimeMs() - started > kReadOpenLimitMs) {
            LogWarning(QStringLiteral("WM9 Problem opening file: ") + fileName);
            return false;
        }
        const int count = editor->GetAttributeCount(0);
        if (count > kMaxAttributes)
            return false;

        AttributeReading reading {foundCount};
        for (int i = 0; i < count; ++i) {
            const wmf::Attribute* attribute = editor->GetAttributeByIndex(0, i);
            if (attribute)
                ReadAttribute(fileName, *attribute, readPicture, data, reading);
        }
        FinishRecord(data, reading);
        return true;
    } catch (...) {
        LogError(QStringLiteral("WM9 exception in ShowTags:") + fileName);
        return false;
    }
}

namespace {

// Hands the reads to the calling thread's worker in one go and waits for them, each read given
// 2,000 ms from the end of the one before, and returns how many ended in time. A read that did
// not is logged and its worker given up; the reads after it are left unread.
size_t runOnWorker(const std::shared_ptr<ShowTagsBatch>& batch)
{
    // The only threads of the tag library: the reads run apart so that a file that hangs the
    // reader costs the caller at most two seconds.
    if (!tWorker)
        tWorker = std::make_unique<ShowTagsWorker>();
    const auto posted = std::chrono::steady_clock::now();
    tWorker->Post(batch);
    std::unique_lock<std::mutex> lock(batch->Lock);
    const size_t count = batch->Reads.size();
    const auto lastEnded = [&] { return batch->Ended > 0 ? batch->LastEnded : posted; };
    for (;;) {
        const auto since = lastEnded();
        if (!batch->Finished.wait_until(lock, since + std::chrono::milliseconds(kThreadWaitMs),
                                        [&] { return batch->Ended == count || lastEnded() != since; }))
            break;
        if (batch->Ended == count)
            return count;
    }
    batch->Abandoned = true;
    const size_t ended = batch->Ended;
    lock.unlock();
    tWorker.reset();
    LogWarning(QStringLiteral("WM9 timed out waiting for file analysis: ") + batch->Reads[ended]->FileName);
    return ended;
}

bool readOnWorker(const QString& fileName, int fd, TWMATagData& data, int& foundCount, bool readPicture)
{
    foundCount = 0;
    try {
        if (!LoadWMRuntime())
            return false;
        auto batch = std::make_shared<ShowTagsBatch>();
        auto info = std::make_unique<ShowTagsThreadInfo>();
        info->FileName = fileName;
        // The worker may outlive this call (a read that does not end in time), so it reads a
        // descriptor of its own, never the caller's.
        if (fd >= 0 && (info->Fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0)
            return false;
        info->ReadPicture = readPicture;
        batch->Reads.push_back(std::move(info));
        if (runOnWorker(batch) == 0)
            return false;
        ShowTagsThreadInfo& read = *batch->Reads.front();
        if (read.ExitCode != 0 || !read.Done)
            return false;
        data = std::move(read.Data);
        foundCount = read.FoundCount;
        return read.Result;
    } catch (...) {
        LogError(QStringLiteral("WM9 exception in file analysis: ") + fileName);
        return false;
    }
}

thread_local TWMAReadAhead* tReadAhead = nullptr;

}  // namespace

bool OpenWMAFile(const QString& fileName, TWMATagData& data, int& foundCount, bool readPicture)
{
    return readOnWorker(fileName, -1, data, foundCount, readPicture);
}

struct TWMAReadAhead::Records {
    struct Record {
        TWMATagData Data;
        bool Result;
        int64_t FileSize;
    };
    std::unordered_map<QString, Record> Read;
    std::unordered_set<QString> TimedOut;
};

TWMAReadAhead::TWMAReadAhead(const QStringList& fileNames)
    : records_(std::make_unique<Records>()), previous_(tReadAhead)
{
    tReadAhead = this;
    try {
        if (fileNames.isEmpty() || !LoadWMRuntime())
            return;
        for (qsizetype next = 0; next < fileNames.size();) {
            auto batch = std::make_shared<ShowTagsBatch>();
            for (qsizetype i = next; i < fileNames.size(); ++i) {
                auto read = std::make_unique<ShowTagsThreadInfo>();
                read->FileName = fileNames[i];
                read->ReadAhead = true;
                batch->Reads.push_back(std::move(read));
            }
            const size_t ended = runOnWorker(batch);
            for (size_t i = 0; i < ended; ++i) {
                ShowTagsThreadInfo& read = *batch->Reads[i];
                if (read.ExitCode == 0 && read.Done)
                    records_->Read[read.FileName] = {std::move(read.Data), read.Result, read.FileSize};
            }
            if (ended == batch->Reads.size())
                break;
            // The file that hung the reader is not tried again; a fresh worker reads the rest.
            records_->TimedOut.insert(batch->Reads[ended]->FileName);
            next += qsizetype(ended) + 1;
        }
    } catch (...) {
        LogError(QStringLiteral("WM9 exception in file analysis: ") + fileNames.join(QLatin1Char(' ')));
    }
}

TWMAReadAhead::~TWMAReadAhead()
{
    tReadAhead = previous_;
}

bool TakeWMAReadAhead(const QString& fileName, TWMATagData& data, bool& result, int64_t& fileSize)
{
    if (!tReadAhead)
        return false;
    TWMAReadAhead::Records& records = *tReadAhead->records_;
    if (records.TimedOut.erase(fileName) > 0) {
        result = false;
        return true;
    }
    const auto found = records.Read.find(fileName);
    if (found == records.Read.end())
        return false;
    data = std::move(found->second.Data);
    result = found->second.Result;
    fileSize = found->second.FileSize;
    records.Read.erase(found);
    return true;
}

bool OpenWMAFile(const QString& fileName, int fd, TWMATagData& data, bool readPicture)
{
    if (fd < 0)
        return false;
    bool result = false;
    int64_t fileSize = 0;
    if (!readPicture && TakeWMAReadAhead(fileName, data, result, fileSize))
        return result;
    int foundCount = 0;
    return readOnWorker(fileName, fd, data, foundCount, readPicture);
}

bool OpenWMAFile(const QString& fileName, TWMATagData& data, bool readPicture)
{
    int foundCount = 0;
    return OpenWMAFile(fileName, data, foundCount, readPicture);
}

void SetWMABeforeReadForTests(std::function<void(const QString& fileName)> hook)
{
    gBeforeReadForTests = std::move(hook);
}

bool SaveTags(const QString& fileName, const TWMAAttributeList& attributes, const TWMATagData* picture)
{
    try {
        if (!LoadWMRuntime())
            return false;
        std::unique_ptr<wmf::MetadataEditor> editor = wmf::WMCreateEditor();
        if (!editor)
            return false;
        const std::int64_t started = GetThreadCpuTimeMs();
        if (!editor->Open(fileName))
            return false;
        if (GetThreadCpuTimeMs() - started > kWriteOpenLimitMs) {
            LogWarning(QStringLiteral("WM9 Problem opening file: ") + fileName);
            return false;
        }
        // A text replaces every attribute of its name (a file may carry several "Author"s, which
        // other readers show as a list), in the stream and language of the first.
        auto put = [&](const QString& name, wmf::AttributeType type, const QByteArray& value) {
            uint16_t stream = 0;
            uint16_t language = 0;
            if (const wmf::Attribute* first = editor->FindAttribute(name)) {
                stream = first->Stream;
                language = first->Language;
                editor->DeleteAttribute(name);
            }
            return editor->AddAttribute(stream, name, type, value, language);
        };
        // A cover replaces the front cover among the file's pictures; the others stay.
        auto putFrontCover = [&](const QByteArray& value) {
            for (int i = 0; i < editor->GetAttributeCount(0); ++i) {
                const wmf::Attribute* a = editor->GetAttributeByIndex(0, i);
                wmf::Picture old;
                if (a->Name == QLatin1String("WM/Picture") && wmf::ParsePictureValue(a->Value, old)
                    && old.PictureType == 3)
                    return editor->ModifyAttributeAt(0, i, wmf::AttributeType::Binary, value);
            }
            return editor->AddAttribute(0, QStringLiteral("WM/Picture"), wmf::AttributeType::Binary, value,
                                        0);
        };
        for (const auto& [name, text] : attributes) {
            if (name == QLatin1String("WM/Picture")) {
                if (!picture || !picture->HasPicture || picture->PictureData.isEmpty())
                    continue;
                wmf::Picture value;
                value.MimeType = picture->PictureKind == 1 ? QStringLiteral("image/bmp")
                    : picture->PictureKind == 3            ? QStringLiteral("image/png")
                                                           : QStringLiteral("image/jpeg");
                value.PictureType = 3;
                value.Description = picture->PictureDescription;
                value.Data = picture->PictureData;
                if (!putFrontCover(wmf::BuildPictureValue(value)))
                    return false;
                continue;
            }
            if (text.isEmpty())
                continue;
            if (name.contains(QLatin1String("tracknumber"), Qt::CaseInsensitive))
                editor->DeleteAttribute(QStringLiteral("WM/Track"));
            if (!put(name, wmf::AttributeType::String, wmf::TextValue(text)))
                return false;
        }
        return editor->Flush();
    } catch (...) {
        LogError(QStringLiteral("WM9 exception in SaveTags:") + fileName);
        return false;
    }
}

bool WriteWMATagData(const QString& fileName, const TWMATagData& data)
{
    TWMAAttributeList list;
    auto add = [&list](const char* name, const QString& value) {
        if (!value.isEmpty())
            list.emplace_back(QString::fromLatin1(name), value);
    };
    add("Description", data.Description);
    add("Author", data.Author);
    add("WM/Composer", data.Composer);
    add("WM/AlbumTitle", data.AlbumTitle);
    add("Title", data.Title);
    add("WM/Genre", data.Genre);
    add("WM/Year", data.Year);
    if (data.TrackNumber != 0)
        add("WM/TrackNumber", QString::number(data.TrackNumber));
    add("WM/Lyrics", data.Lyrics);
    add("Copyright", data.Copyright);
    // The encoder goes under "WM/EncodeBy", the name this program's files carry; other programs
    // write "WM/EncodedBy", so the reader takes both.
    add("WM/EncodeBy", data.EncodedBy);
    add("WM/URL", data.Url);
    if (data.HasPicture && !data.PictureData.isEmpty() && data.PictureSize > 0)
        list.emplace_back(QStringLiteral("WM/Picture"), QString());
    return SaveTags(fileName, list, &data);
}
