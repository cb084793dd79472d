/*
 * Takes drags from other programs or the window itself and turns a drop into a change of the
 * library. Entering reads the formats into bits; each move then only looks for an element under
 * the pointer that accepts those bits and remembers it in dropObject_, valid while hasTarget_ is
 * set. The drop repeats the full reading, hands the target and data to ApplyDrop, and without a
 * target opens the library manager at the dropped folder. Leaving, dropping and revoking all end
 * in resetDrag, which clears the state these steps share.
 */
#include "theater/window/dragdrop/drop.h"

#include "foundation/files/wide_paths.h"
#include "foundation/process/program_globals.h"
#include "online/http/url_helpers.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/enum_formats.h"
#include "tags/facade/audio_types.h"
#include "theater/dialogs/drop_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

constexpr int kMaxShortcutName = 100;

QString cleanForFileName(QString name)
{
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control || c == u'/' || c == u'\\' || c == u':' || c == u'*'
            || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            c = u' ';
    }
    // A pair of dots becomes one space, so "a...b" turns into "a .b"; a single dot, as in a host
    // name, stays.
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String(" "));
    // Cut first and trimmed after, so a blank left at the cut goes too. The caller's ".url" comes
    // on top of the 100 characters.
    return name.left(kMaxShortcutName).trimmed();
}

}  // namespace

// The bits add up over all formats and files: a song and a cover dragged together give kAudioFile
// and kImageFile, and an element that takes either can light up.
unsigned DragFormatsOf(const vcl::TEnumFormats& Formats)
{
    unsigned bits = 0;
    if (Formats.HasText())
        bits |= dragformat::kText;
    if (Formats.HasBitmap() || Formats.HasDIB())
        bits |= dragformat::kBitmap;
    if (Formats.HasUrl())
        bits |= dragformat::kLink;
    if (Formats.HasDroppedFiles() || Formats.HasFileName()) {
        for (const QString& file : Formats.DroppedFiles()) {
            if (IsSupportedAudioFile(file))
                bits |= dragformat::kAudioFile;
            if (!GetImageExtension(file).isEmpty())
                bits |= dragformat::kImageFile;
            if (HasNoExtension(file))
                bits |= dragformat::kFolder;
        }
    }
    return bits;
}

QString DroppedLinkShortcutName(const QString& Url)
{
    const QString host = ExtractUrlHost(Url, false);
    if (host.isEmpty())
        return {};
    QString name = host;
    const QString page = ExtractUrlBaseName(QUrl(Url).path());
    // A page name with & or = looks like a query and is left out; the shortcut is then named after
    // the host alone.
    if (!page.isEmpty() && !page.contains(QLatin1Char('&')) && !page.contains(QLatin1Char('=')))
        name += QStringLiteral(" - ") + page;
    name = cleanForFileName(name);
    return name.isEmpty() ? QString() : name + QStringLiteral(".url");
}

// The drop target itself is made when the window registers it.
TTheaterDrop::TTheaterDrop(TTheaterDropHost& Host) : host_(Host)
{}

TTheaterDrop::~TTheaterDrop() = default;

void TTheaterDrop::RegisterDropTarget(QWidget* Window)
{
    // The old target goes first, together with any hover state it left, so that two targets never
    // report to this object at once.
    RevokeDropTarget();
    target_ = std::make_unique<vcl::TFormDropTarget>(Window);
    target_->OnDragEnter = [this](vcl::TFormDropTarget*, const auto& info, Qt::DropAction& effect) {
        dragEnter(info, effect);
    };
    target_->OnDragOver
        = [this](vcl::TFormDropTarget*, const auto& info, Qt::DropAction& effect) { dragOver(info, effect); };
    target_->OnDragLeave = [this](vcl::TFormDropTarget*, const auto&, Qt::DropAction& effect) {
        effect = Qt::IgnoreAction;
        dragLeave();
    };
    target_->OnDrop
        = [this](vcl::TFormDropTarget*, const auto& info, Qt::DropAction& effect) { drop(info, effect); };
    // Switched on last, when all four handlers are in place.
    target_->SetActive(true);
}

void TTheaterDrop::RevokeDropTarget()
{
    if (!target_)
        return;
    // Has to be asked before the target is destroyed. A drag still hovering gets no leave event
    // from a destroyed target, so its state is cleared here.
    const bool hovering = target_->DragInProgress();
    target_.reset();
    if (hovering)
        resetDrag();
}

bool TTheaterDrop::DragDropInitData(const vcl::TEnumFormats& Formats, const QPoint& ClientPoint)
{
    // Read once per enter or drop and kept in formats_; the moves in between reuse the bits and
    // need no data object.
    formats_ = DragFormatsOf(Formats);
    point_ = ClientPoint;
    return DragDropUpdateData(ClientPoint);
}

bool TTheaterDrop::DragDropUpdateData(const QPoint& ClientPoint)
{
    point_ = ClientPoint;
    // Only the flag is cleared. dropObject_ keeps its former value, so it may be read only while
    // hasTarget_ is true.
    hasTarget_ = false;
    if (formats_ != 0) {
        if (TElem* elem = host_.HighlightDropElemAt(ClientPoint, formats_)) {
            dropObject_ = host_.ResolveDropElem(*elem);
            hasTarget_ = true;
            return true;
        }
    }
    // True without a target: songs or folders over a spot with no element are accepted too, and
    // drop() then opens the library manager. Over an element that refuses the formats the answer
    // is false.
    return (formats_ & (dragformat::kFolder | dragformat::kAudioFile)) != 0 && !host_.HasElemAt(ClientPoint);
}

void TTheaterDrop::dragEnter(const vcl::TFormDropTarget::TDragInfo& Info, Qt::DropAction& Effect)
{
    overActive_ = true;
    const vcl::TEnumFormats formats(Info.DataObject);
    if (!DragDropInitData(formats, host_.ScreenToClient(Info.ScreenPoint)))
        Effect = Qt::IgnoreAction;
    else
        Effect = Qt::CopyAction;
    repaintListsUnderDrag();
}

void TTheaterDrop::dragOver(const vcl::TFormDropTarget::TDragInfo& Info, Qt::DropAction& Effect)
{
    Effect = DragDropUpdateData(host_.ScreenToClient(Info.ScreenPoint)) ? Qt::CopyAction : Qt::IgnoreAction;
    repaintListsUnderDrag();
}

// While songs move over the lists the place they would land follows the cursor; once more as
// they leave the lists, so that no place is left behind.
void TTheaterDrop::repaintListsUnderDrag()
{
    const bool over = (formats_ & dragformat::kAudioFile) != 0 && host_.OverSongLists(point_);
    if (over || overLists_)
        host_.RepaintSongLists();
    overLists_ = over;
}

void TTheaterDrop::dragLeave()
{
    resetDrag();
    host_.RedrawScreen(0);
}

// With formats_ at 0 every later DragDropUpdateData refuses, until an enter or a drop reads the
// formats again.
void TTheaterDrop::resetDrag()
{
    point_ = QPoint(-1, -1);
    hasTarget_ = false;
    formats_ = 0;
    overActive_ = false;
    overLists_ = false;
    host_.EndDropHighlight();
}

void TTheaterDrop::drop(const vcl::TFormDropTarget::TDragInfo& Info, Qt::DropAction& Effect)
{
    const vcl::TEnumFormats formats(Info.DataObject);
    // The drop may come without a move over its point (or after the formats changed).
    const bool accepted = DragDropInitData(formats, host_.ScreenToClient(Info.ScreenPoint));
    Effect = accepted ? Qt::CopyAction : Qt::IgnoreAction;
    int flags = 0;
    if (accepted && hasTarget_) {
        // A copy, so that a new DragDropInitData cannot change the target while ApplyDrop works on
        // it.
        const TDropObject target = dropObject_;
        QImage bitmap;
        QString text;
        // A picture wins over text, and text is taken only when no link comes along, since a
        // dragged link often carries its address as text too.
        if (formats_ & (dragformat::kBitmap | dragformat::kImageFile))
            bitmap = formats.Bitmap();
        else if (!(formats_ & dragformat::kLink) && (formats_ & dragformat::kText))
            text = formats.Text();
        flags = ApplyDrop(target, bitmap, formats.UrlText(), formats.DroppedFiles(), text);
    } else if (accepted) {
        const QStringList files = formats.DroppedFiles();
        if (!files.isEmpty()) {
            const QFileInfo first(files.first());
            // Only the first entry counts: a folder opens itself, a file the folder it lies in.
            host_.EditStartDirs(first.isDir() ? first.absoluteFilePath() : first.absolutePath());
        }
    }
    // Must follow ApplyDrop, which still needs point_ to place songs in a playlist; resetDrag sets
    // it to (-1, -1).
    resetDrag();
    host_.RedrawScreen(flags);
}

// Tries the kinds of data in a fixed order and stops at the first that fits: genre button, picture
// data, link, text, picture file, playlist. Returns the flags for the repaint after the drop,
// which are 0 except when a link shortcut was stored.
int TTheaterDrop::ApplyDrop(const TDropObject& Target, const QImage& Bitmap, const QString& LinkText,
                            const QStringList& Files, const QString& Text)
{
    if (Target.GenreButton) {
        // Only songs: a picture or a text file dropped along keeps its bytes.
        for (const QString& file : Files) {
            if (IsSupportedAudioFile(file))
                host_.WriteGenre(file, Target.Genre);
        }
        return 0;
    }
    // A null image has width 0 and falls through to the later cases, as does any picture of 10
    // pixels or less.
    if (Bitmap.width() > 10 && Target.Album) {
        storeDroppedPicture(Target, Bitmap, Files);
        return 0;
    }
    // A link that comes with files is handled as files further down.
    if (!LinkText.isEmpty() && Files.isEmpty()) {
        if (!Target.Album)
            return 0;
        // Code 1 stores the shortcut with the album's pictures, every other code with the
        // artist's.
        const QString folder
            = Target.Code == 1 ? host_.AlbumPictureFolder(Target.Album) : host_.ArtistPictureFolder();
        const QString name = DroppedLinkShortcutName(LinkText);
        if (folder.isEmpty() || name.isEmpty() || !QDir().mkpath(folder))
            return 0;
        CreateUrlShortcut(QDir(folder).filePath(name), LinkText);
        host_.RefreshUrlLists();
        return kRedrawLinks;
    }
    if (!Text.isEmpty()) {
        // Text dropped on an element without a song goes to the playing one; with nothing playing
        // it is dropped without effect.
        TSong* song = Target.Song ? Target.Song : host_.PlayingSong();
        if (!song)
            return 0;
        if (Target.Code == 2)
            host_.AppendArtistText(song, Text);
        else
            host_.SetSongLyrics(song, Text);
        return 0;
    }
    QString picture;
    for (const QString& file : Files) {
        if (picture.isEmpty() && !GetImageExtension(file).isEmpty())
            picture = file;
    }
    if (!picture.isEmpty() && Target.Album) {
        // Codes from 1000 up carry two numbers: 2003 means picture kind 2 at position 3. The
        // remainder gives the position here, while storeDroppedPicture takes the kind by division.
        if (Target.Code >= 1000)
            host_.MovePictureToPosition(picture, Target.Code % 1000);
        else
            host_.StorePictureFile(picture, Target.Album, Target.Code);
        return 0;
    }
    if (!Files.isEmpty() && Target.Playlist)
        host_.AddFilesToPlaylist(Target.Playlist, Files, point_);
    return 0;
}

bool TTheaterDrop::storeDroppedPicture(const TDropObject& Target, const QImage& Bitmap,
                                       const QStringList& Files)
{
    // A folder of this drop alone: no other user can have placed a file or a link under the
    // name the picture is written to.
    const QString base = host_.TempFolder();
    // The folder and the copy in it are removed when this method returns, so StorePictureFile has
    // to be finished with the file by then.
    QTemporaryDir folder(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/zorvane-drop-XXXXXX")
                                        : QDir(base).filePath(QStringLiteral("drop-XXXXXX")));
    if (!folder.isValid())
        return false;
    // A single file keeps its name and so its extension, which decides below whether it counts as
    // a picture.
    const QString name
        = Files.size() == 1 ? QFileInfo(Files.first()).fileName() : QStringLiteral("DropImage.jpg");
    const QString file = folder.filePath(name);
    // Copying keeps the file's original bytes. The bitmap is written out only when there is no
    // file or the copy fails.
    bool written = !Files.isEmpty() && QFile::copy(Files.first(), file);
    if (!written) {
        vcl::TBitmap bitmap;
        bitmap.Assign(Bitmap);
        written = !TfrmDrop::SaveDroppedBitmap(bitmap, file).isEmpty();
    }
    if (!written || GetImageExtension(file).isEmpty())
        return false;
    // A picture button's code names the picture kind of its mode.
    return host_.StorePictureFile(file, Target.Album, Target.Code >= 1000 ? Target.Code / 1000 : Target.Code);
}
