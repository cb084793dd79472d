// Single-buffer mode: reports that wait for the sound they speak of to be heard. The output
// procedure reads about one output buffer ahead of the sound played; the end of a file, the
// move to the next one and the near end are reported when the output plays the byte where
// they happened (a position sync on the output stream, run by the library once that byte is
// played), and positions are those of the sound played.

#include <algorithm>
#include <iterator>

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "audio/check_state.h"
#include "audio/engine_state.h"

using namespace bass;

void TAudioDevice::ReportWhenHeard(DWORD output, QWORD at, HeardReport report)
{
    report.output = output;
    report.sync = BASS_ChannelSetSync(output, BASS_SYNC_POS, at, HeardSyncProc, this);
    const HSYNC sync = report.sync;
    if (sync == 0) {
        Announce(report);
        return;
    }
    {
        std::lock_guard guard(lock_);
        heardReports_.push_back(std::move(report));
    }
    // A byte already played (a stalled output, or one that played it meanwhile) is not
    // crossed again: report it now.
    const QWORD played = BASS_ChannelGetPosition(output);
    HeardReport due;
    if (played != ~QWORD {0} && played >= at && TakeHeardReport(sync, due))
        Announce(due);
}

bool TAudioDevice::TakeHeardReport(HSYNC sync, HeardReport& report)
{
    {
        std::lock_guard guard(lock_);
        const auto at = std::find_if(heardReports_.begin(), heardReports_.end(),
                                     [sync](const HeardReport& r) { return r.sync == sync; });
        if (at == heardReports_.end())
            return false;
        report = std::move(*at);
        heardReports_.erase(at);
    }
    BASS_ChannelRemoveSync(report.output, sync);
    return true;
}

void TAudioDevice::Announce(const HeardReport& report)
{
    if (report.finished != 0) {
        BASS_ChannelStop(report.finished);
        BASS_StreamFree(report.finished);
    }
    if (EngineClosing())
        return;
    const bool engine = gAudioManager != nullptr;
    switch (report.kind) {
    case kCheckSwitched:
        AnnounceSwitch(report.stream, report.name, report.opens);
        break;
    case kCheckEnded:
        if (engine)
            PostCheckState(this, kCheckEnded, report.stream, {});
        break;
    case kCheckNearEnd:
        if (engine && IsCurrentStream(report.stream))
            PostCheckState(this, kCheckNearEnd, report.stream, {});
        break;
    default:
        break;
    }
}

void TAudioDevice::CancelHeardReports()
{
    std::vector<HeardReport> reports;
    {
        std::lock_guard guard(lock_);
        reports.swap(heardReports_);
    }
    for (const HeardReport& report : reports) {
        BASS_ChannelRemoveSync(report.output, report.sync);
        if (report.finished != 0) {
            BASS_ChannelStop(report.finished);
            BASS_StreamFree(report.finished);
        }
    }
}

void TAudioDevice::TakeBackHeardEnd(std::vector<HeardReport>& dropped)
{
    // The first report that holds a decoder read to its end is the end of the file heard now;
    // what was read after that end goes with the sound the seek drops.
    const auto end = std::find_if(heardReports_.begin(), heardReports_.end(),
                                  [](const HeardReport& report) { return report.finished != 0; });
    if (end == heardReports_.end())
        return;
    currentDecoder_ = end->finished;
    fileStream_ = end->finished;
    trimArmed_.store(false);
    // The file it moved on to follows it again, unless another file was queued meanwhile.
    if (end->kind == kCheckSwitched && queuedStream_ == 0 && queuedDecoder_ == 0) {
        queuedDecoder_ = end->stream;
        queuedStream_ = end->stream;
        queuedName_ = end->name;
    }
    dropped.assign(std::make_move_iterator(end), std::make_move_iterator(heardReports_.end()));
    heardReports_.erase(end, heardReports_.end());
}

void TAudioDevice::ReleaseTakenBack(const std::vector<HeardReport>& dropped)
{
    if (dropped.empty())
        return;
    DWORD file = 0;
    DWORD queued = 0;
    {
        std::lock_guard guard(lock_);
        file = fileStream_;
        queued = queuedStream_;
    }
    // The reports own the decoders read to their end; the file moved on to was the file
    // stream (a move left unannounced had its file freed by the queue that replaced it).
    std::vector<DWORD> owned;
    for (const HeardReport& report : dropped) {
        BASS_ChannelRemoveSync(report.output, report.sync);
        owned.push_back(report.finished);
    }
    if (dropped.front().kind == kCheckSwitched)
        owned.push_back(dropped.front().stream);
    std::sort(owned.begin(), owned.end());
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    for (const DWORD decoder : owned) {
        if (decoder == 0 || decoder == file || decoder == queued)
            continue;
        BASS_ChannelStop(decoder);
        BASS_StreamFree(decoder);
    }
    if (queued != 0 && queued == dropped.front().stream)
        BASS_ChannelSetPosition(queued, 0);
}

bool TAudioDevice::TurnEndIntoSwitch(DWORD stream, const QString& name, std::uint32_t opens)
{
    std::lock_guard guard(lock_);
    for (HeardReport& report : heardReports_) {
        if (report.kind == kCheckEnded) {
            report.kind = kCheckSwitched;
            report.stream = stream;
            report.name = name;
            report.opens = opens;
            return true;
        }
    }
    return false;
}

bool TAudioDevice::HeardBytes(QWORD& bytes, DWORD& format) const
{
    DWORD output = 0;
    {
        std::lock_guard guard(lock_);
        if (!singleBuffer_.load() || tempoOn_)
            return false;
        output = heardMap_.Output();
    }
    const QWORD played = BASS_ChannelGetPosition(output);
    if (output == 0 || played == ~QWORD {0})
        return false;
    std::lock_guard guard(lock_);
    if (output != heardMap_.Output())
        return false;
    const THeardMap::Heard heard = heardMap_.At(played);
    if (heard.decoder == 0)
        return false;
    bytes = heard.position;
    format = output;
    return true;
}

void TAudioDevice::HeardSyncProc(HSYNC sync, DWORD, DWORD, void* user)
{
    auto* deck = static_cast<TAudioDevice*>(user);
    HeardReport report;
    if (deck->TakeHeardReport(sync, report))
        deck->Announce(report);
}
