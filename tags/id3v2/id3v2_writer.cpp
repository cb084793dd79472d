// Writing of TID3v2: the tag is rebuilt from the file's own frames (read again at save time)
// and the object's values, then committed with the file's other tags untouched.
#include "tags/id3v2/id3v2_tag.h"

#include "foundation/text/formatting.h"
#include "foundation/text/log.h"
#include "tags/id3v2/id3v2_encoding.h"
#include "tags/id3v2/id3v2_old_frames.h"
#include "tags/toolkit/tag_file_save.h"

#include <QtEndian>

#include <algorithm>
#include <functional>

namespace {

// A tag that must grow is padded to the next multiple of this, so the next few saves fit.
constexpr int64_t kPaddingBlock = 4096;
// An old tag larger than the new one by more than this is rewritten smaller.
constexpr int64_t kMaxSlack = 4096;
constexpr int64_t kMaxTagSize = (int64_t(1) << 28) - 1;  // four 7-bit groups
constexpr int64_t kMaxFrameSize22 = 0xFFFFFF;
constexpr uint8_t kFrontCoverType = 3;

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

QString Strip(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

const unsigned char* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// The first text of a text frame's data (encoding byte first).
QString FrameText(const QByteArray& data)
{
    if (data.size() < 2)
        return {};
    return Id3v2DecodeText(uint8_t(data[0]), Bytes(data) + 1, data.size() - 1);
}

// A comment, lyrics or link frame taken apart: language (comments and lyrics), description and
// the text after it.
struct Described {
    QByteArray Language;
    QString Description;
    QString Text;
};

Described TakeApart(const QByteArray& data, bool hasLanguage, bool latin1Text)
{
    Described d;
    const int64_t head = hasLanguage ? 4 : 1;
    if (data.size() < head)
        return d;
    const auto encoding = uint8_t(data[0]);
    if (hasLanguage)
        d.Language = data.mid(1, 3).toLower();
    const unsigned char* p = Bytes(data) + head;
    const int64_t n = data.size() - head;
    const auto [length, after] = Id3v2TerminatedLength(encoding, p, n);
    d.Description = Id3v2DecodeText(encoding, p, length);
    d.Text = Id3v2DecodeText(latin1Text ? 0 : encoding, p + after, n - after);
    return d;
}

QByteArray TextData(const QString& text)
{
    QByteArray bytes;
    const uint8_t encoding = Id3v2EncodeText(text, bytes);
    return char(encoding) + bytes;
}

// The text in `encoding` when that holds it unchanged (UTF-16BE and UTF-8 only in a 2.4 tag),
// else as TextData writes it. A changed value keeps the encoding of the frame it replaces, so a
// text of the old length gives a frame of the old size.
QByteArray TextDataLike(const QString& text, uint8_t encoding, bool v24)
{
    switch (encoding) {
    case 1:
        return '\1' + Id3v2Utf16Text(text);
    case 2:
        if (v24)
            return '\2' + Id3v2Utf16Text(text).mid(2);
        break;
    case 3:
        if (v24)
            return '\3' + text.toUtf8();
        break;
    default:
        break;
    }
    return TextData(text);
}

// Language, an empty description and the text, as this system writes comments and lyrics.
QByteArray LanguageTextData(const QString& text)
{
    QByteArray bytes;
    const uint8_t encoding = Id3v2EncodeText(text, bytes);
    return char(encoding) + QByteArray("eng") + Id3v2Terminator(encoding) + bytes;
}

// As LanguageTextData, in the encoding of the frame it replaces when that holds the text (the
// TextDataLike rule), so a comment of the old length gives a frame of the old size.
QByteArray LanguageTextDataLike(const QString& text, uint8_t encoding, bool v24)
{
    const QByteArray data = TextDataLike(text, encoding, v24);
    const auto written = uint8_t(data[0]);
    return char(written) + QByteArray("eng") + Id3v2Terminator(written) + data.mid(1);
}

class TagBuilder {
public:
    TagBuilder(const TID3v2& values, Id3v2OldTag& old)
        : values_(values), old_(old), v22_(old.TargetVersion == 2), v24_(old.TargetVersion == 4)
    {}

    bool Build(QByteArray& tag, int64_t& oldLength);

private:
    // 2.4 has no TYER: the year goes into the recording date.
    QByteArray Id(int index) const
    {
        return TID3v2::FrameId(v24_ && index == id3::kYear ? id3::kRecordingDate : index, v22_).toLatin1();
    }
    const Id3v2KeptFrame* First(const QByteArray& id) const;
    void DropIf(const QByteArray& id, const std::function<bool(const Id3v2KeptFrame&)>& drop);
    void Add(const QByteArray& id, const QByteArray& data) { fresh_.push_back({id, 0, 0, data}); }
    // The text frame `id` takes `text`: the first such frame keeps its place and its encoding
    // (when that holds the text) and the others go; without one a new frame is added.
    void ReplaceText(const QByteArray& id, const QString& text);

    void Text(int index, const QString& value, bool emptyDeletes);
    void Track();
    void Year();
    void Genre();
    void Comment();
    void Link();
    void Cover();
    void Lyrics();
    bool Serialise(const std::vector<Id3v2KeptFrame>& frames, QByteArray& out) const;

    const TID3v2& values_;
    Id3v2OldTag& old_;
    const bool v22_;
    const bool v24_;
    std::vector<Id3v2KeptFrame> fresh_;
};

const Id3v2KeptFrame* TagBuilder::First(const QByteArray& id) const
{
    for (const Id3v2KeptFrame& frame : old_.Frames)
        if (frame.Id.compare(id, Qt::CaseInsensitive) == 0)
            return &frame;
    return nullptr;
}

void TagBuilder::DropIf(const QByteArray& id, const std::function<bool(const Id3v2KeptFrame&)>& drop)
{
    std::erase_if(old_.Frames, [&](const Id3v2KeptFrame& frame) {
        return frame.Id.compare(id, Qt::CaseInsensitive) == 0 && drop(frame);
    });
}

void TagBuilder::ReplaceText(const QByteArray& id, const QString& text)
{
    const auto same = [&](const Id3v2KeptFrame& f) { return f.Id.compare(id, Qt::CaseInsensitive) == 0; };
    const auto first = std::find_if(old_.Frames.begin(), old_.Frames.end(), same);
    if (first == old_.Frames.end() || first->FormatFlags != 0 || first->Data.isEmpty()) {
        DropIf(id, [](const Id3v2KeptFrame&) { return true; });
        Add(id, TextData(text));
        return;
    }
    first->Data = TextDataLike(text, uint8_t(first->Data[0]), v24_);
    first->StatusFlags = 0;
    const auto kept = first - old_.Frames.begin();
    for (auto i = old_.Frames.size(); i-- > size_t(kept) + 1;)
        if (same(old_.Frames[i]))
            old_.Frames.erase(old_.Frames.begin() + qsizetype(i));
    for (auto i = size_t(kept); i-- > 0;)
        if (same(old_.Frames[i]))
            old_.Frames.erase(old_.Frames.begin() + qsizetype(i));
}

void TagBuilder::Text(int index, const QString& value, bool emptyDeletes)
{
    const QByteArray id = Id(index);
    const auto all = [](const Id3v2KeptFrame&) { return true; };
    if (value.isEmpty()) {
        if (emptyDeletes)
            DropIf(id, all);
        return;
    }
    const Id3v2KeptFrame* old = First(id);
    if (old && Strip(FrameText(old->Data)) == value)
        return;  // unchanged: kept with its other values and its encoding
    ReplaceText(id, value);
}

// A zero track leaves the file's track frame; an unchanged number keeps its "/12".
void TagBuilder::Track()
{
    if (values_.Track == 0)
        return;
    const QByteArray id = Id(id3::kTrack);
    if (const Id3v2KeptFrame* old = First(id)) {
        const QString text = FrameText(old->Data);
        const qsizetype slash = text.indexOf(u'/');
        if (TextToIntDef(slash >= 0 ? text.left(slash) : text, 0, false) == values_.Track)
            return;
    }
    ReplaceText(id, QString::number(values_.Track));
}

// The reader takes the year from TYER, else from the recording date; a recording date of
// another year would come back through the readers that prefer it, so it goes.
void TagBuilder::Year()
{
    const QByteArray yearId = TID3v2::FrameId(id3::kYear, v22_).toLatin1();
    const QByteArray dateId = Id(id3::kRecordingDate);
    if (v24_) {
        // The recording date is the year's frame; one of the same year is kept whole.
        const Id3v2KeptFrame* date = First(dateId);
        if (date && FrameText(date->Data).left(4) == values_.Year && !values_.Year.isEmpty())
            return;
        DropIf(yearId, [](const Id3v2KeptFrame&) { return true; });
        if (values_.Year.isEmpty())
            DropIf(dateId, [](const Id3v2KeptFrame&) { return true; });
        else
            ReplaceText(dateId, values_.Year);
        return;
    }
    const Id3v2KeptFrame* year = First(yearId);
    const Id3v2KeptFrame* date = First(dateId);
    const QString old = year ? Strip(FrameText(year->Data))
        : date               ? FrameText(date->Data).left(4)
                             : QString();
    if (old == values_.Year)
        return;
    DropIf(yearId, [](const Id3v2KeptFrame&) { return true; });
    DropIf(dateId, [&](const Id3v2KeptFrame& f) { return FrameText(f.Data).left(4) != values_.Year; });
    if (!values_.Year.isEmpty())
        Add(yearId, TextData(values_.Year));
}

// The genre is unchanged when the old frame names the same genre, by number or by text.
void TagBuilder::Genre()
{
    const QByteArray id = Id(id3::kGenre);
    const QString& value = values_.GenreText;
    if (value.isEmpty()) {
        DropIf(id, [](const Id3v2KeptFrame&) { return true; });
        return;
    }
    if (const Id3v2KeptFrame* old = First(id)) {
        uint32_t index = 255;
        QString text;
        TID3v2::ParseGenre(Strip(FrameText(old->Data)), index, text);
        if (text.isEmpty() ? index != 255 && index == values_.GenreIndex : text == value)
            return;
    }
    ReplaceText(id, value);
}

// The comment the reader takes is the first one without a description, else the first one.
// A new comment replaces that one in its place and drops every other "eng" comment without a
// description; comments of other descriptions and languages stay. In its place, because no
// comment without a description comes before it, the reader still takes it, and the frames
// behind it (a picture) stay where they were, so a tag of the old size is written in place.
void TagBuilder::Comment()
{
    const QByteArray id = Id(id3::kComment);
    const Id3v2KeptFrame* chosen = nullptr;
    for (const Id3v2KeptFrame& frame : old_.Frames) {
        if (frame.Id.compare(id, Qt::CaseInsensitive) != 0)
            continue;
        if (!chosen)
            chosen = &frame;
        if (TakeApart(frame.Data, true, false).Description.isEmpty()) {
            chosen = &frame;
            break;
        }
    }
    if (chosen && Strip(TakeApart(chosen->Data, true, false).Text) == values_.Comment)
        return;
    if (!chosen && values_.Comment.isEmpty())
        return;
    const QByteArray chosenData = chosen ? chosen->Data : QByteArray();
    const auto chosenAt = chosen ? chosen - old_.Frames.data() : -1;
    const bool replaceInPlace
        = chosen && !values_.Comment.isEmpty() && chosen->FormatFlags == 0 && !chosen->Data.isEmpty();
    if (replaceInPlace) {
        Id3v2KeptFrame& kept = old_.Frames[size_t(chosenAt)];
        kept.Data = LanguageTextDataLike(values_.Comment, uint8_t(chosenData[0]), v24_);
        kept.StatusFlags = 0;
    }
    const Id3v2KeptFrame* keptFrame = replaceInPlace ? &old_.Frames[size_t(chosenAt)] : nullptr;
    DropIf(id, [&](const Id3v2KeptFrame& f) {
        if (&f == keptFrame)
            return false;
        const Described d = TakeApart(f.Data, true, false);
        return f.Data == chosenData || (d.Language == "eng" && d.Description.isEmpty());
    });
    if (!replaceInPlace && !values_.Comment.isEmpty())
        Add(id, LanguageTextData(values_.Comment));
}

// Only a link that is set is written. The reader takes the first link, which the new one is;
// it replaces the links without a description, and links with one stay.
void TagBuilder::Link()
{
    if (values_.Link.isEmpty())
        return;
    const QByteArray id = Id(id3::kLink);
    const Id3v2KeptFrame* old = First(id);
    if (old && TakeApart(old->Data, false, true).Text == values_.Link)
        return;
    DropIf(id, [](const Id3v2KeptFrame& f) { return TakeApart(f.Data, false, true).Description.isEmpty(); });
    Add(id, QByteArray(2, '\0') + values_.Link.toLatin1());
}

// The picture type of an APIC frame (encoding, MIME type, type) or a PIC frame (encoding,
// three-letter format, type); -1 when the frame is too short.
int PictureType(const QByteArray& data, bool v22)
{
    if (v22)
        return data.size() > 4 ? uint8_t(data[4]) : -1;
    const qsizetype end = data.indexOf('\0', 1);
    return end > 0 && end + 1 < data.size() ? uint8_t(data[end + 1]) : -1;
}

void TagBuilder::Cover()
{
    if (values_.CoverData.isEmpty())
        return;
    const QByteArray id = v22_ ? QByteArray("PIC") : QByteArray("APIC");
    DropIf(id, [&](const Id3v2KeptFrame& f) { return PictureType(f.Data, v22_) == kFrontCoverType; });
    const QByteArray format = v22_
        ? (values_.CoverMimeType.endsWith("png") ? QByteArray("PNG") : QByteArray("JPG"))
        : values_.CoverMimeType + '\0';
    Add(id,
        '\0' + format + char(kFrontCoverType) + values_.CoverDescription.toLatin1() + '\0'
            + values_.CoverData);
}

void TagBuilder::Lyrics()
{
    if (!values_.HasLyrics)
        return;
    const QByteArray id = v22_ ? QByteArray("ULT") : QByteArray("USLT");
    DropIf(id, [](const Id3v2KeptFrame& f) {
        const Described d = TakeApart(f.Data, true, false);
        return d.Language == "eng" && d.Description.isEmpty();
    });
    if (!values_.Lyrics.isEmpty())
        Add(id, LanguageTextData(values_.Lyrics));
}

bool TagBuilder::Serialise(const std::vector<Id3v2KeptFrame>& frames, QByteArray& out) const
{
    for (const Id3v2KeptFrame& frame : frames) {
        const int64_t size = frame.Data.size();
        out += frame.Id;
        unsigned char size32[4];
        qToBigEndian<uint32_t>(uint32_t(size), size32);
        if (v22_) {
            if (size > kMaxFrameSize22)
                return false;
            out.append(reinterpret_cast<const char*>(size32) + 1, 3);
        } else if (v24_) {
            if (size > kMaxTagSize)
                return false;
            for (int shift = 21; shift >= 0; shift -= 7)
                out.append(char((size >> shift) & 0x7F));
            out.append(char(frame.StatusFlags)).append(char(frame.FormatFlags));
        } else {
            out.append(reinterpret_cast<const char*>(size32), 4);
            out.append(char(frame.StatusFlags)).append(char(frame.FormatFlags));
        }
        out += frame.Data;
        if (out.size() > kMaxTagSize)
            return false;
    }
    return true;
}

bool TagBuilder::Build(QByteArray& tag, int64_t& oldLength)
{
    if (!values_.KeepTexts) {
        Text(id3::kTitle, values_.Title, true);
        Text(id3::kArtist, values_.Artist, true);
        Text(id3::kAlbum, values_.Album, true);
        Track();
        Year();
        Genre();
        Comment();
        Text(id3::kComposer, values_.Composer, false);
        Text(id3::kEncoder, values_.Encoder, false);
        Text(id3::kCopyright, values_.Copyright, false);
        Text(id3::kLanguage, values_.Language, false);
        Link();
    }
    Cover();
    Lyrics();

    // The new frames come first: the reader takes the first comment without a description, and
    // a picture looked for in the tag's first bytes is found there.
    QByteArray frames;
    if (!Serialise(fresh_, frames) || !Serialise(old_.Frames, frames))
        return false;
    const int64_t size = 10 + frames.size();
    oldLength = old_.Exists ? old_.TotalSize : 0;
    const bool inPlace = old_.Exists && old_.Version == old_.TargetVersion && oldLength >= size
        && oldLength - size <= kMaxSlack;
    const int64_t padding = inPlace ? oldLength - size : kPaddingBlock - size % kPaddingBlock;
    const int64_t total = size + padding;
    if (total - 10 > kMaxTagSize)
        return false;
    const auto body = uint32_t(total - 10);
    tag = QByteArray("ID3") + char(old_.TargetVersion) + '\0' + '\0';
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.append(char((body >> shift) & 0x7F));
    tag += frames;
    tag.append(QByteArray(padding, '\0'));
    return true;
}

}  // namespace

void TID3v2::SetTitle(const QString& text)
{
    Title = Strip(text);
}

void TID3v2::SetArtist(const QString& text)
{
    Artist = Strip(text);
}

void TID3v2::SetAlbum(const QString& text)
{
    Album = Strip(text);
}

void TID3v2::SetYear(const QString& text)
{
    Year = Strip(text);
}

void TID3v2::SetGenre(const QString& text)
{
    GenreText = Strip(text);
}

void TID3v2::SetComment(const QString& text)
{
    Comment = Strip(text);
}

void TID3v2::SetFrontCover(const QByteArray& data, const QByteArray& mimeType, const QString& description)
{
    CoverData = data;
    CoverMimeType = mimeType;
    CoverDescription = description;
}

void TID3v2::SetLyrics(const QString& lyrics)
{
    HasLyrics = true;
    Lyrics = lyrics;
}

bool TID3v2::BuildTag(TByteStream& file, QByteArray& tag, int64_t& oldLength) const
{
    Id3v2OldTag old;
    if (!ReadOldTag(file, old, true))
        return false;
    if (!TagBuilder(*this, old).Build(tag, oldLength)) {
        LogWarning(QStringLiteral("ID3v2 tag not written: too large"));
        return false;
    }
    return true;
}

bool TID3v2::SaveToFile(const QString& fileName)
{
    TTagFileSave save;
    QByteArray tag;
    int64_t oldLength = 0;
    return save.Open(fileName) && BuildTag(save.Stream(), tag, oldLength)
        && save.Commit(oldLength, tag, 0, {});
}
