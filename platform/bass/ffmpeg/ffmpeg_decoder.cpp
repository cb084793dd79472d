// Decoder on FFmpeg for every format but Ogg Vorbis: MP3, WMA, FLAC, AAC/M4A/ALAC, AC-3, WAV.
// The length is counted from the file's packets at open (less the encoder delay and
// padding that the packets carry, and cut to an MP4 edit list's duration), and seeks
// decode from an earlier packet up to the exact frame. Built as a module of its own, loaded
// by the decode part when such a file is first opened.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QStringList>

#include "platform/bass/bass.h"
#include "platform/bass/ffmpeg/ffmpeg_entry.h"

namespace bass::detail {
namespace {

// Demuxers of the formats the system plays; anything else (playlists, images, video
// containers that name other files) is refused before it can open anything.
constexpr const char* kFormats = "mp3,flac,mov,mp4,m4a,asf,wav,aac,ac3,eac3,ogg";

// Frames decoded before a seek target, so that codecs whose frames overlap (AAC, Vorbis)
// or borrow bits from earlier frames (MP3) deliver the target frame exactly.
constexpr std::int64_t kPrerollFrames = 8192;

std::uint32_t TypeOf(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP1:
        return BASS_CTYPE_STREAM_MP3;
    case AV_CODEC_ID_FLAC:
        return BASS_CTYPE_STREAM_FLAC;
    case AV_CODEC_ID_AAC:
    case AV_CODEC_ID_ALAC:
        return BASS_CTYPE_STREAM_AAC;
    case AV_CODEC_ID_WMAV1:
    case AV_CODEC_ID_WMAV2:
    case AV_CODEC_ID_WMAPRO:
    case AV_CODEC_ID_WMALOSSLESS:
        return BASS_CTYPE_STREAM_WMA;
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3:
        return BASS_CTYPE_STREAM_AC3;
    case AV_CODEC_ID_VORBIS:
        return BASS_CTYPE_STREAM_OGG;
    default:
        return BASS_CTYPE_STREAM_WAV;
    }
}

class FfmpegDecoder final : public Decoder {
public:
    ~FfmpegDecoder() override
    {
        swr_free(&swr_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }

    // `nativePath`: the file system's bytes of the path.
    int Open(const QByteArray& nativePath, int openLimitMs);

    PcmFormat Format() const override { return pcm_; }
    std::uint32_t Type() const override { return type_; }
    std::uint32_t SourceBits() const override { return sourceBits_; }
    std::int64_t LengthFrames() const override { return length_.load(); }
    std::int64_t Read(std::uint8_t* out, std::int64_t frames) override;
    bool Seek(std::int64_t frame) override;

private:
    // The demuxer's interrupt callback: true once the open's time limit has passed.
    static int PastDeadline(void* self);

    bool CountLength();
    bool CountByDecoding();
    bool ReadItunesGapless(std::int64_t& delay, std::int64_t& count) const;
    bool ReadLameLength(std::int64_t& frames) const;
    // Seeks the demuxer before frame (with the preroll) and empties the codec.
    bool Rewind(std::int64_t frame);
    // Without exact timestamps: starts the decoding at the indexed packet before frame;
    // false when the first block decoded there cannot be placed by the index.
    bool RewindByIndex(std::int64_t frame);
    // Replaces the codec context by a fresh one of the same stream.
    bool ReopenCodec();
    bool FindFirstFrame();
    // Decodes the next block into pending_; false at the end of the sound.
    bool DecodeBlock();
    bool ReceiveFrame();

    // Until when reading the header may go on; no limit once the file is open.
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVStream* stream_ = nullptr;
    AVSampleFormat outFormat_ = AV_SAMPLE_FMT_S16;
    PcmFormat pcm_;
    std::uint32_t type_ = 0;
    std::uint32_t sourceBits_ = 0;
    std::atomic<std::int64_t> length_ {0};  // read without the channel's lock
    std::int64_t firstPts_ = 0;  // stream timeline frame of output frame 0
    std::int64_t firstPacketTs_ = INT64_MAX;  // earliest packet timestamp (stream time base)
    std::int64_t gaplessDelay_ = 0;  // priming frames FFmpeg leaves in (iTunes gapless data)
    // Whether timestamps name single frames exactly. ASF's milliseconds and the 90 kHz clock
    // of raw AC-3 at 44.1 kHz do not: their blocks are counted from the start instead.
    bool exactTimestamps_ = true;
    std::int64_t pos_ = 0;  // output frame of the next frame Read hands out
    std::vector<std::uint8_t> pending_;
    std::int64_t pendingStart_ = 0;  // output frame of pending_'s first frame
    std::int64_t pendingFrames_ = 0;
    std::int64_t pendingUsed_ = 0;
    bool inputDone_ = false;
    bool ended_ = false;
    // Packets of a stream without exact timestamps, recorded while its length is counted by
    // decoding: its timestamp and the output frame its sound starts at, so that a seek
    // decodes from shortly before its target rather than from the start.
    struct IndexEntry {
        std::int64_t ts;
        std::int64_t frame;
    };
    std::vector<IndexEntry> index_;
    bool indexing_ = false;
    std::int64_t nextStart_ = 0;  // output frame of the next block decoded, while indexing
    // The next block is placed by the index: WMA frames may begin in one packet and end in
    // the next, so the first packets after a seek may give no sound.
    bool labelByIndex_ = false;
    bool placedByIndex_ = false;
};

int FfmpegDecoder::PastDeadline(void* self)
{
    return std::chrono::steady_clock::now() > static_cast<const FfmpegDecoder*>(self)->deadline_ ? 1 : 0;
}

int FfmpegDecoder::Open(const QByteArray& nativePath, int openLimitMs)
{
    format_ = avformat_alloc_context();
    if (!format_)
        return BASS_ERROR_MEM;
    format_->format_whitelist = av_strdup(kFormats);
    format_->protocol_whitelist = av_strdup("file");
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(openLimitMs, 0));
    format_->interrupt_callback = {&FfmpegDecoder::PastDeadline, this};
    AVDictionary* options = nullptr;
    // The MP3 table of contents only approximates positions; the index built while
    // counting the packets is exact.
    av_dict_set(&options, "usetoc", "0", 0);
    // The format is told from the first 1 MiB (ID3v2 tags with pictures come first); the
    // details of the stream from its first packets, where half a second or 64 KB of them is
    // plenty and FFmpeg's defaults read up to 5 MB ahead. Set before the header is read, as
    // some demuxers size their own search by them.
    av_dict_set(&options, "formatprobesize", "1048576", 0);
    av_dict_set(&options, "probesize", "65536", 0);
    av_dict_set(&options, "analyzeduration", "500000", 0);
    // "file:" keeps a colon in a file name from being read as a protocol; the file protocol
    // hands the rest to open(2) as it is, so a name that is not valid UTF-8 opens too.
    const QByteArray url = "file:" + nativePath;
    const int opened = avformat_open_input(&format_, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        format_ = nullptr;  // freed by the failed open
        if (PastDeadline(this))
            return BASS_ERROR_TIMEOUT;
        return opened == AVERROR(ENOENT) || opened == AVERROR(EACCES) ? BASS_ERROR_FILEOPEN
                                                                      : BASS_ERROR_FILEFORM;
    }
    if (avformat_find_stream_info(format_, nullptr) < 0)
        return PastDeadline(this) ? BASS_ERROR_TIMEOUT : BASS_ERROR_FILEFORM;
    deadline_ = std::chrono::steady_clock::time_point::max();
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder)
        return BASS_ERROR_FILEFORM;
    stream_ = format_->streams[index];
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        if (static_cast<int>(i) != index)
            format_->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVCodecParameters* par = stream_->codecpar;
    if (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0 || par->ch_layout.nb_channels > 8)
        return BASS_ERROR_FORMAT;
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, par) < 0)
        return BASS_ERROR_MEM;
    codec_->pkt_timebase = stream_->time_base;
    if (avcodec_open2(codec_, decoder, nullptr) < 0)
        return BASS_ERROR_FORMAT;

    pcm_.rate = static_cast<std::uint32_t>(par->sample_rate);
    pcm_.channels = static_cast<std::uint32_t>(par->ch_layout.nb_channels);
    const bool eightBit = par->format == AV_SAMPLE_FMT_U8 || par->format == AV_SAMPLE_FMT_U8P
        || (par->codec_id == AV_CODEC_ID_FLAC && par->bits_per_raw_sample == 8);
    pcm_.bytesPerSample = eightBit ? 1 : 2;
    outFormat_ = eightBit ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    type_ = TypeOf(par->codec_id);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(par->codec_id);
    if (descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS))
        sourceBits_ = static_cast<std::uint32_t>(par->bits_per_raw_sample > 0 ? par->bits_per_raw_sample
                                                                              : par->bits_per_coded_sample);

    exactTimestamps_ = stream_->time_base.num > 0
        && stream_->time_base.den % (static_cast<std::int64_t>(pcm_.rate) * stream_->time_base.num) == 0;
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_)
        return BASS_ERROR_MEM;
    if (!CountLength())
        return BASS_ERROR_FILEFORM;
    // ASF packets carry no reliable durations (WMA Pro's and WMA Lossless's none at all):
    // count what the codec gives before judging the length.
    if (std::strcmp(format_->iformat->name, "asf") == 0 && !CountByDecoding())
        return BASS_ERROR_FILEFORM;
    if (length_ <= 0)
        return BASS_ERROR_FILEFORM;
    if (!FindFirstFrame())
        return BASS_ERROR_FILEFORM;
    return BASS_OK;
}

bool FfmpegDecoder::CountLength()
{
    const AVRational frameBase {1, static_cast<int>(pcm_.rate)};
    // A PCM header gives the exact length, bounded by what the file holds: no need to read
    // the whole file (the library scan probes the length of every WAV file).
    const AVCodecParameters* par = stream_->codecpar;
    const bool pcm = par->codec_id >= AV_CODEC_ID_FIRST_AUDIO && par->codec_id < AV_CODEC_ID_ADPCM_IMA_QT;
    const std::int64_t fileSize = format_->pb ? avio_size(format_->pb) : -1;
    if (pcm && par->block_align > 0 && fileSize > 0 && stream_->duration > 0
        && stream_->duration != AV_NOPTS_VALUE) {
        length_ = std::min(av_rescale_q(stream_->duration, stream_->time_base, frameBase),
                           fileSize / par->block_align);
        firstPacketTs_ = stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0;
        return true;
    }
    std::int64_t frames = 0;
    bool startSkipped = false;
    int failures = 0;
    for (;;) {
        const int r = av_read_frame(format_, packet_);
        if (r == AVERROR_EOF)
            break;
        if (r < 0) {
            // A damaged stretch: keep counting what follows, but a file that yields
            // nothing but errors is no audio file.
            if (++failures > 1000)
                return false;
            if (avio_feof(format_->pb))
                break;
            continue;
        }
        if (packet_->stream_index == stream_->index) {
            const std::int64_t ts = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
            if (ts != AV_NOPTS_VALUE)
                firstPacketTs_ = std::min(firstPacketTs_, ts);
            std::int64_t duration = av_rescale_q(packet_->duration, stream_->time_base, frameBase);
            size_t sideSize = 0;
            const std::uint8_t* skip = av_packet_get_side_data(packet_, AV_PKT_DATA_SKIP_SAMPLES, &sideSize);
            if (skip && sideSize >= 8) {
                std::uint32_t start = 0;
                std::uint32_t end = 0;
                std::memcpy(&start, skip, 4);
                std::memcpy(&end, skip + 4, 4);
                duration -= static_cast<std::int64_t>(start) + end;
                startSkipped = startSkipped || start > 0;
            }
            // A start skip may be longer than the packet that carries it (MPEG-2 layer III
            // frames hold 576 samples): the total is what counts.
            frames += duration;
        }
        av_packet_unref(packet_);
    }
    // MP4 edit lists give the exact duration; FFmpeg drops the priming but not the padding.
    const bool isMp4 = std::strstr(format_->iformat->name, "mp4") != nullptr;
    if (isMp4 && stream_->duration > 0) {
        const std::int64_t edited = av_rescale_q(stream_->duration, stream_->time_base, frameBase);
        if (edited > 0 && edited < frames)
            frames = edited;
    }
    // iTunes' gapless data, for files whose priming no edit list removes.
    if (isMp4 && !startSkipped) {
        std::int64_t delay = 0;
        std::int64_t count = 0;
        if (ReadItunesGapless(delay, count)) {
            gaplessDelay_ = std::min(delay, frames);
            frames = std::min(frames - gaplessDelay_, count);
        }
    }
    // LAME's header gives the exact length of an MP3 as the edit list does of an MP4: the
    // packets count what FFmpeg takes for frames in trailing tags, and its end padding is
    // dropped only when the header's byte count matches the file's size.
    std::int64_t lame = 0;
    if (stream_->codecpar->codec_id == AV_CODEC_ID_MP3 && ReadLameLength(lame) && lame > 0 && lame < frames)
        frames = lame;
    length_ = std::max<std::int64_t>(frames, 0);
    if (firstPacketTs_ == INT64_MAX)
        firstPacketTs_ = stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0;
    return true;
}

bool FfmpegDecoder::CountByDecoding()
{
    length_ = INT64_MAX;
    if (!Rewind(0))
        return false;
    // Frames are placed by their timestamps when read, so they are counted the same way.
    std::int64_t first = INT64_MAX;
    std::int64_t end = 0;
    indexing_ = !exactTimestamps_;
    nextStart_ = 0;
    while (DecodeBlock()) {
        first = std::min(first, pendingStart_);
        end = std::max(end, pendingStart_ + pendingFrames_);
        nextStart_ = pendingStart_ + pendingFrames_;
    }
    indexing_ = false;
    // Labels count from the first block; an index whose sound starts elsewhere is of no use.
    if (first != 0)
        index_.clear();
    const std::int64_t frames = first == INT64_MAX ? 0 : end - first;
    length_ = frames;
    return frames > 0;
}

bool FfmpegDecoder::ReadItunesGapless(std::int64_t& delay, std::int64_t& count) const
{
    // " 00000000 DELAY PADDING COUNT ...", hexadecimal.
    const AVDictionaryEntry* entry = av_dict_get(format_->metadata, "iTunSMPB", nullptr, 0);
    if (!entry)
        entry = av_dict_get(stream_->metadata, "iTunSMPB", nullptr, 0);
    if (!entry)
        return false;
    const QStringList fields = QString::fromLatin1(entry->value).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 4)
        return false;
    bool delayOk = false;
    bool countOk = false;
    delay = fields[1].toLongLong(&delayOk, 16);
    count = fields[3].toLongLong(&countOk, 16);
    return delayOk && countOk && delay >= 0 && delay < 1000000 && count > 0;
}

bool FfmpegDecoder::ReadLameLength(std::int64_t& frames) const
{
    AVIOContext* io = format_->pb;
    if (!io || avio_seek(io, 0, SEEK_SET) != 0)
        return false;
    // The first frame follows the ID3v2 tags (10-byte header, syncsafe size, a footer
    // when flagged) and at most a little junk; its "Xing" or "Info" header follows the
    // side information, and LAME's extension follows that header's optional fields.
    std::vector<std::uint8_t> bytes(8192);
    std::int64_t start = 0;
    for (;;) {
        if (avio_seek(io, start, SEEK_SET) != start)
            return false;
        const int got = avio_read(io, bytes.data(), static_cast<int>(bytes.size()));
        if (got < 10)
            return false;
        bytes.resize(static_cast<std::size_t>(got));
        if (bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3')
            break;
        const std::int64_t size
            = (bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f);
        start += 10 + size + ((bytes[5] & 0x10) != 0 ? 10 : 0);
        bytes.resize(8192);
    }
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16
            | static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        const std::uint8_t* h = bytes.data() + at;
        const int version = h[1] >> 3 & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0 || version == 1 || (h[1] >> 1 & 3) != 1 || h[2] >> 4 == 0
            || h[2] >> 4 == 15 || (h[2] >> 2 & 3) == 3)
            continue;
        const bool mono = h[3] >> 6 == 3;
        const std::size_t tag = at + 4 + (version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17));
        if (tag + 8 > bytes.size()
            || (std::memcmp(&bytes[tag], "Xing", 4) != 0 && std::memcmp(&bytes[tag], "Info", 4) != 0))
            return false;
        const std::uint32_t flags = be32(tag + 4);
        if ((flags & 1) == 0 || tag + 12 > bytes.size())
            return false;
        const std::int64_t count = be32(tag + 8);
        const std::size_t lameTag = tag + 12 + ((flags & 2) != 0 ? 4 : 0) + ((flags & 4) != 0 ? 100 : 0)
            + ((flags & 8) != 0 ? 4 : 0);
        if (lameTag + 24 > bytes.size()
            || (std::memcmp(&bytes[lameTag], "LAME", 4) != 0 && std::memcmp(&bytes[lameTag], "Lavc", 4) != 0
                && std::memcmp(&bytes[lameTag], "Lavf", 4) != 0))
            return false;
        const std::int64_t delay = bytes[lameTag + 21] << 4 | bytes[lameTag + 22] >> 4;
        const std::int64_t padding = (bytes[lameTag + 22] & 0x0f) << 8 | bytes[lameTag + 23];
        frames = count * (version == 3 ? 1152 : 576) - delay - padding;
        return true;
    }
    return false;
}

bool FfmpegDecoder::ReceiveFrame()
{
    for (;;) {
        const int r = avcodec_receive_frame(codec_, frame_);
        if (r == 0)
            return true;
        if (r != AVERROR(EAGAIN))
            return false;  // end of stream (or a decoder that gave up)
        if (inputDone_)
            return false;
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            inputDone_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_->index) {
            // WMA's decoders give a packet's sound before they take the next packet, so
            // the frames decoded so far are where this packet's sound starts.
            if (indexing_)
                index_.push_back({packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts, nextStart_});
            // A packet the decoder rejects is damaged: skip it, as a player would.
            avcodec_send_packet(codec_, packet_);
        }
        av_packet_unref(packet_);
    }
}

bool FfmpegDecoder::DecodeBlock()
{
    const AVRational frameBase {1, static_cast<int>(pcm_.rate)};
    const std::int64_t nextStart = pendingStart_ + pendingFrames_;
    pendingFrames_ = 0;
    pendingUsed_ = 0;
    if (ended_ || !ReceiveFrame()) {
        ended_ = true;
        return false;
    }
    if (frame_->sample_rate != static_cast<int>(pcm_.rate)
        || frame_->ch_layout.nb_channels != static_cast<int>(pcm_.channels)) {
        // A stream that changes its format midway ends where the change starts.
        av_frame_unref(frame_);
        ended_ = true;
        return false;
    }
    const std::int64_t pts = frame_->best_effort_timestamp;
    pendingStart_ = pts == AV_NOPTS_VALUE || !exactTimestamps_
        ? nextStart
        : av_rescale_q(pts, stream_->time_base, frameBase) - firstPts_;
    if (labelByIndex_) {
        labelByIndex_ = false;
        const auto entry = std::lower_bound(index_.begin(), index_.end(), pts,
                                            [](const IndexEntry& e, std::int64_t ts) { return e.ts < ts; });
        placedByIndex_ = pts != AV_NOPTS_VALUE && entry != index_.end() && entry->ts == pts;
        if (placedByIndex_)
            pendingStart_ = entry->frame;
    }
    if (!swr_) {
        if (swr_alloc_set_opts2(&swr_, &frame_->ch_layout, outFormat_, frame_->sample_rate,
                                &frame_->ch_layout, static_cast<AVSampleFormat>(frame_->format),
                                frame_->sample_rate, 0, nullptr)
                < 0
            || swr_init(swr_) < 0) {
            av_frame_unref(frame_);
            ended_ = true;
            return false;
        }
    }
    const std::size_t bytes = static_cast<std::size_t>(frame_->nb_samples) * pcm_.FrameBytes();
    if (pending_.size() < bytes)
        pending_.resize(bytes);
    std::uint8_t* outPlanes[1] = {pending_.data()};
    const int converted
        = swr_convert(swr_, outPlanes, frame_->nb_samples,
                      const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples);
    av_frame_unref(frame_);
    pendingFrames_ = std::max(converted, 0);
    // The edit list's end: whatever the codec pads after it is not part of the sound.
    if (pendingStart_ + pendingFrames_ > length_)
        pendingFrames_ = std::max<std::int64_t>(length_ - pendingStart_, 0);
    return true;
}

bool FfmpegDecoder::Rewind(std::int64_t frame)
{
    const AVRational frameBase {1, static_cast<int>(pcm_.rate)};
    // Never before the first packet: the priming packets before frame 0 are decoded too,
    // so that frame 0 comes out as it does when decoding from the start. Without exact
    // timestamps every seek starts there and decodes up to the frame.
    const std::int64_t ts = exactTimestamps_
        ? std::max(firstPacketTs_,
                   av_rescale_q(frame - kPrerollFrames + firstPts_, frameBase, stream_->time_base))
        : firstPacketTs_;
    if (av_seek_frame(format_, stream_->index, ts, AVSEEK_FLAG_BACKWARD) < 0
        && av_seek_frame(format_, stream_->index, ts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
        return false;
    const AVCodecID id = stream_->codecpar->codec_id;
    if (id == AV_CODEC_ID_AC3 || id == AV_CODEC_ID_EAC3) {
        // FFmpeg's AC-3 decoders keep the overlap of the last block decoded across a flush:
        // the first block after a seek would carry sound from before it.
        if (!ReopenCodec())
            return false;
    } else {
        avcodec_flush_buffers(codec_);
    }
    swr_free(&swr_);
    inputDone_ = false;
    ended_ = false;
    pendingStart_ = 0;
    pendingFrames_ = 0;
    pendingUsed_ = 0;
    labelByIndex_ = false;
    if (!exactTimestamps_ && !index_.empty() && frame > 0 && !RewindByIndex(frame))
        return Rewind(0);
    return true;
}

bool FfmpegDecoder::RewindByIndex(std::int64_t frame)
{
    const auto after = std::upper_bound(index_.begin(), index_.end(), frame - kPrerollFrames,
                                        [](std::int64_t f, const IndexEntry& e) { return f < e.frame; });
    if (after == index_.begin())
        return false;
    const IndexEntry& target = *(after - 1);
    if (av_seek_frame(format_, stream_->index, target.ts, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(codec_);
    // The demuxer lands on a packet at or before the target. The first block decoded there
    // is placed by its timestamp: it is the preroll's and is dropped, but it starts the
    // count of the blocks after it. A block without one (WMA Pro gives none) cannot be
    // placed, and the decoding starts over from the beginning.
    labelByIndex_ = true;
    return DecodeBlock() && placedByIndex_;
}

bool FfmpegDecoder::ReopenCodec()
{
    const AVCodec* decoder = codec_->codec;
    AVCodecContext* fresh = avcodec_alloc_context3(decoder);
    if (!fresh || avcodec_parameters_to_context(fresh, stream_->codecpar) < 0) {
        avcodec_free_context(&fresh);
        return false;
    }
    fresh->pkt_timebase = stream_->time_base;
    if (avcodec_open2(fresh, decoder, nullptr) < 0) {
        avcodec_free_context(&fresh);
        return false;
    }
    avcodec_free_context(&codec_);
    codec_ = fresh;
    return true;
}

bool FfmpegDecoder::FindFirstFrame()
{
    if (!Rewind(0) || !DecodeBlock())
        return false;
    // The first block's timestamp, past any priming left in, is output frame 0.
    firstPts_ = pendingStart_ + gaplessDelay_;
    pendingStart_ = -gaplessDelay_;
    return true;
}

std::int64_t FfmpegDecoder::Read(std::uint8_t* out, std::int64_t frames)
{
    const std::uint32_t frameBytes = pcm_.FrameBytes();
    std::int64_t done = 0;
    while (done < frames && pos_ < length_) {
        if (pendingUsed_ >= pendingFrames_) {
            if (!DecodeBlock()) {
                // The packets promised more than the codec gave: the sound ends here.
                length_ = pos_;
                break;
            }
            continue;
        }
        // Blocks before the position (the preroll of a seek) are decoded and dropped.
        const std::int64_t blockPos = pendingStart_ + pendingUsed_;
        if (blockPos < pos_) {
            pendingUsed_ = std::min(pendingFrames_, pendingUsed_ + (pos_ - blockPos));
            continue;
        }
        if (blockPos > pos_) {
            // A gap in the timestamps (a damaged stretch): the missing frames are silence,
            // so that positions stay true to the file's timeline.
            const std::int64_t gap = std::min(blockPos - pos_, frames - done);
            std::memset(out + done * frameBytes, pcm_.bytesPerSample == 1 ? 0x80 : 0,
                        static_cast<std::size_t>(gap) * frameBytes);
            done += gap;
            pos_ += gap;
            continue;
        }
        const std::int64_t n = std::min({pendingFrames_ - pendingUsed_, frames - done, length_ - pos_});
        std::memcpy(out + done * frameBytes, pending_.data() + pendingUsed_ * frameBytes,
                    static_cast<std::size_t>(n) * frameBytes);
        pendingUsed_ += n;
        done += n;
        pos_ += n;
    }
    return done;
}

bool FfmpegDecoder::Seek(std::int64_t frame)
{
    if (frame < 0 || frame > length_)
        return false;
    if (!Rewind(frame))
        return false;
    pos_ = frame;
    // A seek that landed behind the target (an inexact index) starts over from the beginning.
    if (!DecodeBlock())
        return true;
    if (pendingStart_ > frame) {
        if (!Rewind(0))
            return false;
        pos_ = frame;
    } else {
        // Keep the block just decoded: Read drops its frames before the target.
        return true;
    }
    return true;
}

}  // namespace
}  // namespace bass::detail

extern "C" bass::detail::Decoder* zv_bass_ffmpeg_open(const char* fileName, int openLimitMs, int* error)
{
    using namespace bass::detail;
    // Damaged files are answered by error codes; FFmpeg's own messages would only
    // clutter the program's output.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    auto decoder = std::make_unique<FfmpegDecoder>();
    *error = decoder->Open(QByteArray(fileName), openLimitMs);
    if (*error != bass::BASS_OK)
        return nullptr;
    return decoder.release();
}
