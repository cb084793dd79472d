#pragma once

#include "drawing/bitmap32.h"
#include "drawing/image_ex.h"
#include "drawing/skin_graphic.h"
#include "platform/vcl/canvas.h"

#include <QString>

#include <memory>
#include <vector>

// The theater's skin: every button, symbol and small picture, loaded once from the "Default"
// folder of the skins folder into a field of its own, with the operations that draw them
// (opaque, blended, tinted, masked, centred) onto canvases and 32-bit bitmaps. A file that is
// missing or unreadable leaves its bitmap empty (a shape gets 16 x 16 transparent pixels).
// One instance, gSkinManager, made by the theater window. Main thread only.
class TSkinManager {
public:
    // Stores the folder, creates every field empty and loads the 30 shapes.
    explicit TSkinManager(const QString& skinsFolder);
    ~TSkinManager();
    TSkinManager(const TSkinManager&) = delete;
    TSkinManager& operator=(const TSkinManager&) = delete;

    // Loads the wait frames and the wait picture, then every single bitmap and icon pair. Again
    // for a reload: the old wait picture and frames are freed first, the fields reloaded in place.
    bool LoadGraphics();
    // Loads Name (a path when IsFullPath, else a file of the "Default" folder); inverts it when
    // asked; unless the name is a PNG, takes the alpha from the intensity times AlphaFactor.
    // False when the file is missing or cannot be loaded.
    bool LoadBitmap(const QString& Name, TBitmap32& Bitmap, bool Invert, bool IsFullPath, float AlphaFactor);
    // With Invert: Second is the picture inverted, Image the picture as it is (alpha comes at
    // drawing). Without: Image with alpha from intensity, Second sized like it.
    bool LoadIconPair(const QString& Name, TBitmap32& Image, bool Invert, TBitmap32& Second);
    // Appends every "*.bmp" of frameFolder, inverted and with alpha from intensity, when it holds more
    // than one; answers whether it did.
    bool LoadFrames(const QString& frameFolder, std::vector<std::unique_ptr<TBitmap32>>& List);

    // --- drawing (X, Y in pixels of the target; colours are window colours) --------------------
    // The variant copied opaquely; white Colorize means no recolouring, black Background none.
    void DrawSkinGraphic(vcl::TCanvas& Canvas, TSkinGraphic& Shape, double Opacity, vcl::TColor Colorize,
                         vcl::TColor Background, int Width, int Height, int X, int Y);
    // The variant without background blended over the canvas.
    void BlendSkinGraphic(vcl::TCanvas& Canvas, TSkinGraphic& Shape, double Opacity, vcl::TColor Colorize,
                          int Width, int Height, int X, int Y);
    // The same centred in Rect taken with its right and bottom edges included.
    void DrawSkinGraphicCentered(vcl::TCanvas& Canvas, TSkinGraphic& Shape, double Opacity,
                                 vcl::TColor Colorize, vcl::TColor Background, int Width, int Height,
                                 const vcl::TRect& Rect);
    void BlendSkinGraphicCentered(vcl::TCanvas& Canvas, TSkinGraphic& Shape, double Opacity,
                                  vcl::TColor Colorize, int Width, int Height, const vcl::TRect& Rect);
    // The bitmap blended over the canvas through the back buffer (canvases have no alpha).
    void BlendBitmap(vcl::TCanvas& Canvas, int X, TBitmap32& Bitmap, int Y);
    // BlendBitmap centred in Rect; nothing for a null bitmap.
    void DrawBitmapCentered(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TBitmap32* Bitmap);
    // The icon in one colour: Work filled with Color, alpha from Image's intensity, blended. Work
    // is refilled only when it or the colour differ from the last tinted drawing.
    void DrawTintedIcon(vcl::TCanvas& Canvas, int X, vcl::TColor Color, TBitmap32& Image, TBitmap32& Work,
                        int Y);
    // Inverted, with alpha from Image's intensity, blended over the canvas.
    void DrawMaskedIcon(vcl::TCanvas& Canvas, int X, int Y, TBitmap32& Image, TBitmap32& Inverted);
    // An icon pair centred by Second's size, masked or tinted; nothing when either is null.
    void DrawIconCentered(vcl::TCanvas& Canvas, const vcl::TRect& Rect, bool Masked, vcl::TColor Color,
                          TBitmap32* Image, TBitmap32* Second);
    // The bitmap blended onto a 32-bit bitmap.
    void BlendOnto(TBitmap32& Target, int X, TBitmap32& Bitmap, int Y);
    // Second with alpha from Image's intensity blended onto the target.
    void DrawMaskedIconOnto(TBitmap32& Target, int X, TBitmap32& Image, TBitmap32& Second, int Y);

    std::unique_ptr<TImageEx> WaitGif;
    std::vector<std::unique_ptr<TBitmap32>> WaitFrames;
    // Made on first use; re-made when a drawing of another size needs it.
    std::unique_ptr<TBitmap32> BackBuffer;
    QString SkinsFolder;

    TBitmap32 Symbols16, Symbols16Inv;
    TBitmap32 HeartGray16, Exclamation16, StarGray16, StarBlack16;
    TBitmap32 Heart16, Heart16Inv, IconSearch, IconSearchInv, IconSearchPlus, IconSearchPlusInv,
        IconShowTracks, IconShowTracksInv, IconShuffle, IconShuffleInv, IconRepeat, IconRepeatInv;
    // Filled by no file.
    TBitmap32 UnloadedIcon, UnloadedIconInv;
    TBitmap32 GreyStarBlack32, StarBlack32, HeartGray24, Exclamation32;
    TBitmap32 Heart24, Heart24Inv;

    std::unique_ptr<TSkinGraphic> DotPlaylist, DotQueue, Forbidden64, Cancel, BubbleXL1, Case, Ampersand,
        Chart, Star, Plus, Minus, Wizard, Pen, Heart, Link, RoundPlus, RoundMinus, SpeakerOff, SpeakerOn,
        Folder, DoubleNote, Search, ArrowRight1, ArrowLeft1, HalfMoon, Dots, DotsMissing, CirclePlus,
        CircleSpeaker, CancelSpeaker;

    TBitmap32 IconPause48, IconPlay48, axiaNotes48s, axiaInfo48s, axiaSearch48s, axiaDocuments48s, axiaUser48,
        axiaCD48, axiaTrashCan48, EarthSearch48, DiscSave48, ArrowHeadLeft48, ArrowHeadRight48,
        axiaArrowLeft256blue, axiaArrowRight256blue;

    TBitmap32 IconSortSmall, IconSortSmallInv, BtnBackSmall, BtnBackSmallInv, BtnForwardLarge,
        BtnForwardLargeInv, BtnBackwardLarge, BtnBackwardLargeInv, BtnBackward12, BtnBackward12Inv,
        BtnShuffle18, BtnShuffle18Inv, PlayListAdd16, PlayListAdd16Inv, MusicIP20Dark, MusicIP20DarkInv,
        Random20, Random20Inv, IconPrev, IconPrevInv, IconNext, IconNextInv, IconPlay, IconPlayInv, IconPause,
        IconPauseInv, IconStop, IconStopInv, IconPrev24, IconPrev24Inv, IconNext24, IconNext24Inv, IconPlay30,
        IconPlay30Inv, IconPause30, IconPause30Inv, IconStop24, IconStop24Inv, IconPrev20, IconPrev20Inv,
        IconNext20, IconNext20Inv, IconPlay24, IconPlay24Inv, IconPause24, IconPause24Inv, IconStop20,
        IconStop20Inv, IconClock16, IconClock16Inv, IconExt16, IconExt16Inv, IconHourglass14,
        IconHourglass14Inv, IconFolder, IconFolderInv, IconSpeaker, IconSpeakerInv, IconSpeakerLoud,
        IconSpeakerLoudInv, IconSpeakerQuiet, IconSpeakerQuietInv, IconSpeakerSilent, IconSpeakerSilentInv,
        IconSort, IconSortInv, IconGenre, IconGenreInv, IconPlaylist, IconPlaylistInv, BtnViewMode,
        BtnViewModeInv, IconNote, IconNoteInv;

    // The single bitmaps and icon pairs by file name (without ".bmp"), in field order: what the
    // loader fills and what tests walk. A pair's second member is its inverted copy.
    struct TSingleField {
        const char* name;
        TBitmap32 TSkinManager::*field;
    };
    struct TPairField {
        const char* name;
        TBitmap32 TSkinManager::*image;
        TBitmap32 TSkinManager::*inverted;
    };
    struct TShapeField {
        const char* fileName;
        std::unique_ptr<TSkinGraphic> TSkinManager::*field;
    };
    static const std::vector<TSingleField>& SingleFields();
    static const std::vector<TPairField>& PairFields();
    static const std::vector<TShapeField>& ShapeFields();

private:
    QString skinPath(const QString& name) const;
    std::unique_ptr<TSkinGraphic> loadShape(const QString& fileName);
    TBitmap32& backBufferFor(int width, int height);
};

// The skin of the theater; made and freed by the theater window.
extern TSkinManager* gSkinManager;

// The work bitmap and colour of the last tinted drawing (null and clNone at start).
extern TBitmap32* gTintedIcon;
extern vcl::TColor gTintedColor;
