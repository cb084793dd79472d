/*
 * Fills the skin's bitmaps and shapes from image files and paints them onto canvases or 32-bit
 * bitmaps. Static tables tie file names to member pointers: the constructor walks the shape table,
 * LoadGraphics the other two, so icons hold no picture until LoadGraphics has run. Blended drawing
 * on a canvas ends in BlendBitmap, which mixes the picture with a copy of the canvas pixels in a
 * shared back buffer and draws the result back. Tinted drawing also keeps its last work bitmap and
 * colour in two globals, which must be cleared whenever the bitmaps are reloaded or destroyed.
 */
#include "drawing/skin_manager.h"

#include "drawing/bitmap_filters.h"
#include "drawing/colors.h"
#include "foundation/files/wide_paths.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

// Neither the constructor nor the destructor touches this pointer, so whoever makes the manager
// has to set it and reset it.
TSkinManager* gSkinManager = nullptr;
// Together with gTintedColor this is the key of a one-entry cache for DrawTintedIcon. The bitmap
// is recognised by its address alone, so the pointer must not outlive the bitmap or its contents.
TBitmap32* gTintedIcon = nullptr;
vcl::TColor gTintedColor = vcl::clNone;

namespace {

const QString kDefaultFolder = QStringLiteral("Default");

// Counts high as part of the span and rounds an odd size up. From 0 to 31 a size of 16 starts at 0
// + 16 - 8 = 8, and a size of 15 starts at 8 too, leaving the spare pixel on the far side. A size
// of 40 starts at -4, so an oversized picture sticks out on both sides.
int centredStart(int low, int high, int size)
{
    return low + (high - low + 1) / 2 - (size + 1) / 2;
}

}  // namespace

// The member's name doubles as the file name, to which LoadGraphics adds ".bmp". Renaming a field
// therefore changes the file that is looked for.
#define ZV_SINGLE(name)                                                                                      \
    {                                                                                                        \
#name, &TSkinManager::name                                                                           \
    }
// Needs a second member with the same name plus "Inv"; without it the table does not compile.
#define ZV_PAIR(name)                                                                                        \
    {                                                                                                        \
#name, &TSkinManager::name, &TSkinManager::name##Inv                                                 \
    }
// Carries the extension in the name, unlike the other two macros, because the shape table also
// holds a file that is not a bitmap.
#define ZV_SHAPE(name)                                                                                       \
    {                                                                                                        \
#name ".bmp", &TSkinManager::name                                                                    \
    }

// Built on the first call and then shared. The entries are member pointers, not addresses, so the
// table is tied to no particular manager and has to be applied to an object with ->*.
const std::vector<TSkinManager::TSingleField>& TSkinManager::SingleFields()
{
    static const std::vector<TSingleField> fields = {
        ZV_SINGLE(HeartGray16),
        ZV_SINGLE(Exclamation16),
        ZV_SINGLE(StarGray16),
        ZV_SINGLE(StarBlack16),
        ZV_SINGLE(GreyStarBlack32),
        ZV_SINGLE(StarBlack32),
        ZV_SINGLE(HeartGray24),
        ZV_SINGLE(Exclamation32),
        ZV_SINGLE(IconPause48),
        ZV_SINGLE(IconPlay48),
        ZV_SINGLE(axiaNotes48s),
        ZV_SINGLE(axiaInfo48s),
        ZV_SINGLE(axiaSearch48s),
        ZV_SINGLE(axiaDocuments48s),
        ZV_SINGLE(axiaUser48),
        ZV_SINGLE(axiaCD48),
        ZV_SINGLE(axiaTrashCan48),
        ZV_SINGLE(EarthSearch48),
        ZV_SINGLE(DiscSave48),
        ZV_SINGLE(ArrowHeadLeft48),
        ZV_SINGLE(ArrowHeadRight48),
        ZV_SINGLE(axiaArrowLeft256blue),
        ZV_SINGLE(axiaArrowRight256blue),
    };
    return fields;
}

// A pair that is not listed here is not touched by LoadGraphics, as with UnloadedIcon and
// UnloadedIconInv.
const std::vector<TSkinManager::TPairField>& TSkinManager::PairFields()
{
    static const std::vector<TPairField> fields = {
        ZV_PAIR(Symbols16),         ZV_PAIR(Heart16),         ZV_PAIR(IconSearch),
        ZV_PAIR(IconSearchPlus),    ZV_PAIR(IconShowTracks),  ZV_PAIR(IconShuffle),
        ZV_PAIR(IconRepeat),        ZV_PAIR(Heart24),         ZV_PAIR(IconSortSmall),
        ZV_PAIR(BtnBackSmall),      ZV_PAIR(BtnForwardLarge), ZV_PAIR(BtnBackwardLarge),
        ZV_PAIR(BtnBackward12),     ZV_PAIR(BtnShuffle18),    ZV_PAIR(PlayListAdd16),
        ZV_PAIR(MusicIP20Dark),     ZV_PAIR(Random20),        ZV_PAIR(IconPrev),
        ZV_PAIR(IconNext),          ZV_PAIR(IconPlay),        ZV_PAIR(IconPause),
        ZV_PAIR(IconStop),          ZV_PAIR(IconPrev24),      ZV_PAIR(IconNext24),
        ZV_PAIR(IconPlay30),        ZV_PAIR(IconPause30),     ZV_PAIR(IconStop24),
        ZV_PAIR(IconPrev20),        ZV_PAIR(IconNext20),      ZV_PAIR(IconPlay24),
        ZV_PAIR(IconPause24),       ZV_PAIR(IconStop20),      ZV_PAIR(IconClock16),
        ZV_PAIR(IconExt16),         ZV_PAIR(IconHourglass14), ZV_PAIR(IconFolder),
        ZV_PAIR(IconSpeaker),       ZV_PAIR(IconSpeakerLoud), ZV_PAIR(IconSpeakerQuiet),
        ZV_PAIR(IconSpeakerSilent), ZV_PAIR(IconSort),        ZV_PAIR(IconGenre),
        ZV_PAIR(IconPlaylist),      ZV_PAIR(BtnViewMode),     ZV_PAIR(IconNote),
    };
    return fields;
}

// Case is written out by hand because its file is a PNG, for which LoadBitmap keeps the alpha
// found in the file instead of deriving one.
const std::vector<TSkinManager::TShapeField>& TSkinManager::ShapeFields()
{
    static const std::vector<TShapeField> fields = {
        ZV_SHAPE(DotPlaylist), ZV_SHAPE(DotQueue),      ZV_SHAPE(Forbidden64),
        ZV_SHAPE(Cancel),      ZV_SHAPE(BubbleXL1),     {"Case.png", &TSkinManager::Case},
        ZV_SHAPE(Ampersand),   ZV_SHAPE(Chart),         ZV_SHAPE(Star),
        ZV_SHAPE(Plus),        ZV_SHAPE(Minus),         ZV_SHAPE(Wizard),
        ZV_SHAPE(Pen),         ZV_SHAPE(Heart),         ZV_SHAPE(Link),
        ZV_SHAPE(RoundPlus),   ZV_SHAPE(RoundMinus),    ZV_SHAPE(SpeakerOff),
        ZV_SHAPE(SpeakerOn),   ZV_SHAPE(Folder),        ZV_SHAPE(DoubleNote),
        ZV_SHAPE(Search),      ZV_SHAPE(ArrowRight1),   ZV_SHAPE(ArrowLeft1),
        ZV_SHAPE(HalfMoon),    ZV_SHAPE(Dots),          ZV_SHAPE(DotsMissing),
        ZV_SHAPE(CirclePlus),  ZV_SHAPE(CircleSpeaker), ZV_SHAPE(CancelSpeaker),
    };
    return fields;
}

#undef ZV_SINGLE
#undef ZV_PAIR
#undef ZV_SHAPE

// SkinsFolder has to be set before the loop, since loadShape builds its paths from it. Case can be
// dereferenced afterwards without a check because loadShape returns an object even when the file
// is missing.
TSkinManager::TSkinManager(const QString& skinsFolder) : SkinsFolder(skinsFolder)
{
    for (const TShapeField& shape : ShapeFields()) {
        this->*shape.field = loadShape(QString::fromLatin1(shape.fileName));
    }
    // The case is drawn see-through: its partly transparent pixels get 40 % of their alpha.
    TBitmap32& caseSource = Case->Source();
    for (int y = 0; y < caseSource.Height() && !caseSource.Image().isNull(); ++y) {
        TColor32* line = caseSource.ScanLine(y);
        for (int x = 0; x < caseSource.Width(); ++x) {
            const int alpha = AlphaComponent(line[x]);
            // Nearly opaque pixels from 251 up stay as they are, so the solid parts keep their
            // strength. Below that 200 becomes 80 and 250 becomes 100; the colour bits are kept
            // and the alpha byte alone is replaced.
            if (alpha <= 250) {
                line[x] = (line[x] & 0x00FFFFFFu) | (TColor32(int(alpha * 0.4 + 0.5)) << 24);
            }
        }
    }
}

TSkinManager::~TSkinManager()
{
    // The last tinted work bitmap is one of ours: forget it before it goes.
    gTintedIcon = nullptr;
    // Pointer and colour are reset together: a later bitmap could land on the same address and
    // would otherwise pass for one that is already tinted.
    gTintedColor = vcl::clNone;
}

// The name may itself contain folders; LoadGraphics passes one to reach the wait frames.
QString TSkinManager::skinPath(const QString& name) const
{
    return JoinPath(JoinPath(SkinsFolder, kDefaultFolder), name);
}

std::unique_ptr<TSkinGraphic> TSkinManager::loadShape(const QString& fileName)
{
    auto source = std::make_unique<TBitmap32>();
    if (!LoadBitmap(fileName, *source, false, false, 1.0f)) {
        source->SetSize(16, 16);
    }
    return std::make_unique<TSkinGraphic>(std::move(source));
}

// The steps run in a fixed order: load, invert, then derive the alpha. With Invert the alpha thus
// follows the inverted picture, so areas that are dark in the file become the opaque ones. Both
// filters work in place.
bool TSkinManager::LoadBitmap(const QString& Name, TBitmap32& Bitmap, bool Invert, bool IsFullPath,
                              float AlphaFactor)
{
    const QString path = IsFullPath ? Name : skinPath(Name);
    if (!QFileInfo(path).isFile() || !Bitmap.LoadFromImageFile(path)) {
        return false;
    }
    if (Invert) {
        InvertBitmap(&Bitmap, &Bitmap);
    }
    // The name is lowered first, so the extension is recognised in either case. A PNG keeps its
    // own alpha, and AlphaFactor has no effect on it.
    if (!Name.toLower().contains(QStringLiteral(".png"))) {
        AlphaFromIntensity(&Bitmap, &Bitmap, AlphaFactor);
    }
    return true;
}

// A failure can come after one of the two bitmaps has been filled, so the caller has to empty
// both, as LoadGraphics does.
bool TSkinManager::LoadIconPair(const QString& Name, TBitmap32& Image, bool Invert, TBitmap32& Second)
{
    const QString path = skinPath(Name);
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    // The file is read twice because the pair needs it in both forms. Image stays plain since
    // DrawMaskedIcon and DrawTintedIcon later read its intensity as the mask.
    if (Invert) {
        if (!Second.LoadFromImageFile(path)) {
            return false;
        }
        InvertBitmap(&Second, &Second);
        return Image.LoadFromImageFile(path);
    }
    if (!LoadBitmap(Name, Image, false, false, 1.0f)) {
        return false;
    }
    // Second gets a size but no picture here; DrawTintedIcon fills such a work bitmap when it
    // draws.
    Second.SetSize(Image.Width(), Image.Height());
    return true;
}

// The frames are sorted by name as text, so 10.bmp comes before 2.bmp and numbered files need
// leading zeros to stay in sequence. Frames are added behind whatever List already holds.
bool TSkinManager::LoadFrames(const QString& frameFolder, std::vector<std::unique_ptr<TBitmap32>>& List)
{
    const QStringList files = QDir(frameFolder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    if (files.size() <= 1) {
        return false;
    }
    // A frame that cannot be loaded is skipped and the answer is still true, so List may grow by
    // fewer entries than there are files.
    for (const QString& file : files) {
        auto frame = std::make_unique<TBitmap32>();
        if (LoadBitmap(QDir(frameFolder).filePath(file), *frame, true, true, 1.0f)) {
            List.push_back(std::move(frame));
        }
    }
    return true;
}

// One missing file does not stop the rest, and the answer is true in every case. The shapes are
// left alone, since the constructor loads them.
bool TSkinManager::LoadGraphics()
{
    // A reload starts from nothing: the frames of the last load would otherwise stay in front of
    // the new ones, and the tinted work bitmap is about to be overwritten.
    WaitFrames.clear();
    WaitGif.reset();
    gTintedIcon = nullptr;
    gTintedColor = vcl::clNone;
    LoadFrames(JoinPath(skinPath(QStringLiteral("waitanim")), QStringLiteral("cropped/48")), WaitFrames);
    WaitGif = std::make_unique<TImageEx>(skinPath(QStringLiteral("test2.gif")));
    for (const TSingleField& single : SingleFields()) {
        TBitmap32& bitmap = this->*single.field;
        // Emptying on failure matters for a reload, where the field may still hold the earlier
        // picture. BlendBitmap skips empty bitmaps.
        if (!LoadBitmap(QString::fromLatin1(single.name) + QStringLiteral(".bmp"), bitmap, false, false,
                        1.0f)) {
            bitmap.Empty();
        }
    }
    for (const TPairField& pair : PairFields()) {
        if (!LoadIconPair(QString::fromLatin1(pair.name) + QStringLiteral(".bmp"), this->*pair.image, true,
                          this->*pair.inverted)) {
            (this->*pair.image).Empty();
            (this->*pair.inverted).Empty();
        }
    }
    return true;
}

// The size must match exactly, so drawings of alternating sizes make a new buffer each time. The
// returned reference holds until a call with another size.
TBitmap32& TSkinManager::backBufferFor(int width, int height)
{
    if (!BackBuffer || BackBuffer->Width() != width || BackBuffer->Height() != height) {
        BackBuffer = std::make_unique<TBitmap32>();
        BackBuffer->SetSize(width, height);
    }
    return *BackBuffer;
}

// Reads the canvas pixels back, so it needs a canvas with an image behind it and draws nothing
// otherwise.
void TSkinManager::BlendBitmap(vcl::TCanvas& Canvas, int X, TBitmap32& Bitmap, int Y)
{
    if (Bitmap.IsEmpty() || Bitmap.Image().isNull() || Canvas.Image() == nullptr) {
        return;
    }
    TBitmap32& back = backBufferFor(Bitmap.Width(), Bitmap.Height());
    // Takes the background from under the picture: a 16 x 16 icon at 10, 20 copies columns 10 to
    // 25 and rows 20 to 35. The blend then starts at 0, 0 of the buffer, and the finished block
    // goes back to 10, 20.
    back.SetImage(Canvas.Image()->copy(X, Y, Bitmap.Width(), Bitmap.Height()));
    TransferImage(back.Image(), QPoint(0, 0), Bitmap.Image(), dmBlend, Bitmap.MasterAlpha);
    Canvas.Draw(X, Y, back.Image());
}

void TSkinManager::DrawSkinGraphic(vcl::TCanvas& Canvas, TSkinGraphic& Shape, double Opacity,
                                   vcl::TColor Colorize, vcl::TColor Background, int Width, int Height, int X,
                                   int Y)
{
    TBitmap32* variant = Shape.GetVariant(Width, Height, Opacity, Color32FromWindow(Colorize),
                                          Color32FromWindow(Background));
    Canvas.Draw(X, Y, variant->Image());
}

// Black as background asks for a variant without one, so its transparency survives for BlendBitmap
// to use.
void TSkinManager::BlendSkinGraphic(vcl::TCanvas& Canvas, TSkinGraphic& Shape, double Opacity,
                                    vcl::TColor Colorize, int Width, int Height, int X, int Y)
{
    TBitmap32* variant = Shape.GetVariant(Width, Height, Opacity, Color32FromWindow(Colorize), kBlack32);
    BlendBitmap(Canvas, X, *variant, Y);
}

void TSkinManager::DrawSkinGraphicCentered(vcl::TCanvas& Canvas, TSkinGraphic& Shape, double Opacity,
                                           vcl::TColor Colorize, vcl::TColor Background, int Width,
                                           int Height, const vcl::TRect& Rect)
{
    DrawSkinGraphic(Canvas, Shape, Opacity, Colorize, Background, Width, Height,
                    centredStart(Rect.Left, Rect.Right, Width), centredStart(Rect.Top, Rect.Bottom, Height));
}

void TSkinManager::BlendSkinGraphicCentered(vcl::TCanvas& Canvas, TSkinGraphic& Shape, double Opacity,
                                            vcl::TColor Colorize, int Width, int Height,
                                            const vcl::TRect& Rect)
{
    BlendSkinGraphic(Canvas, Shape, Opacity, Colorize, Width, Height,
                     centredStart(Rect.Left, Rect.Right, Width), centredStart(Rect.Top, Rect.Bottom, Height));
}

// Halves the two sizes separately and rounds both down, unlike centredStart: in a Rect 32 wide a
// 15-pixel bitmap starts at 16 - 7 = 9, not at 8.
void TSkinManager::DrawBitmapCentered(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TBitmap32* Bitmap)
{
    if (Bitmap == nullptr) {
        return;
    }
    BlendBitmap(Canvas, Rect.Left + Rect.Width() / 2 - Bitmap->Width() / 2, *Bitmap,
                Rect.Top + Rect.Height() / 2 - Bitmap->Height() / 2);
}

// Image is not part of the cache test, so a work bitmap has to stay with one Image; sharing it
// between icons of the same colour would show the earlier icon.
void TSkinManager::DrawTintedIcon(vcl::TCanvas& Canvas, int X, vcl::TColor Color, TBitmap32& Image,
                                  TBitmap32& Work, int Y)
{
    if (&Work != gTintedIcon || Color != gTintedColor) {
        // Work takes Image's size first, so that every pixel of the flat colour has a mask pixel
        // to take its alpha from.
        Work.SetSize(Image.Width(), Image.Height());
        Work.Clear(Color32FromWindow(Color));
        AlphaFromIntensity(&Work, &Image, 1.0f);
        gTintedIcon = &Work;
        gTintedColor = Color;
    }
    BlendBitmap(Canvas, X, Work, Y);
}

// Inverted must already hold the inverted picture, as LoadIconPair leaves it. A white pixel of
// Image gives full alpha to its black counterpart, while a black one gives none, so white strokes
// in the file appear as black strokes. The alpha is derived anew on every call.
void TSkinManager::DrawMaskedIcon(vcl::TCanvas& Canvas, int X, int Y, TBitmap32& Image, TBitmap32& Inverted)
{
    AlphaFromIntensity(&Inverted, &Image, 1.0f);
    BlendBitmap(Canvas, X, Inverted, Y);
}

void TSkinManager::DrawIconCentered(vcl::TCanvas& Canvas, const vcl::TRect& Rect, bool Masked,
                                    vcl::TColor Color, TBitmap32* Image, TBitmap32* Second)
{
    if (Image == nullptr || Second == nullptr) {
        return;
    }
    // The place is worked out from Second before DrawTintedIcon may resize it to Image's size, so
    // the icon is centred if both have the same size. LoadIconPair leaves them that way.
    const int x = Rect.Left + Rect.Width() / 2 - Second->Width() / 2;
    const int y = Rect.Top + Rect.Height() / 2 - Second->Height() / 2;
    if (Masked) {
        DrawMaskedIcon(Canvas, x, y, *Image, *Second);
    } else {
        DrawTintedIcon(Canvas, x, Color, *Image, *Second, y);
    }
}

// Needs no back buffer, because the blend can work directly on the pixels of a 32-bit target.
void TSkinManager::BlendOnto(TBitmap32& Target, int X, TBitmap32& Bitmap, int Y)
{
    if (Target.Image().isNull() || Bitmap.Image().isNull()) {
        return;
    }
    TransferImage(Target.Image(), QPoint(X, Y), Bitmap.Image(), dmBlend, Bitmap.MasterAlpha);
}

// Follows DrawMaskedIcon but ends in BlendOnto; Second's alpha is overwritten here too, while
// Image is just read.
void TSkinManager::DrawMaskedIconOnto(TBitmap32& Target, int X, TBitmap32& Image, TBitmap32& Second, int Y)
{
    AlphaFromIntensity(&Second, &Image, 1.0f);
    BlendOnto(Target, X, Second, Y);
}
