#pragma once

// The rules of the main picture's fades and options, as pure functions: whether a repaint takes
// a new picture and how long it fades, the fade's opacity and pacing, when a decoded picture is
// sharpened, and the maximum magnification choices. No state; any thread.

#include <QString>
#include <QStringList>

#include <cstdint>

// The bits of a repaint request that the main picture reads.
namespace MainPicFlags {
inline constexpr std::uint16_t kNewPicture = 0x01;
inline constexpr std::uint16_t kQuickFade = 0x04;
inline constexpr std::uint16_t kIndexChanged = 0x08;
inline constexpr std::uint16_t kModeSwitch = 0x10;
inline constexpr std::uint16_t kReload = 0x20;
inline constexpr std::uint16_t kResized = 0x40;
inline constexpr std::uint16_t kOverlayText = 0x80;
inline constexpr std::uint16_t kCaption = 0x100;
// The request comes with the artist text already loaded.
inline constexpr std::uint16_t kKeepArtistText = 0x200;
// A picture file went: a new picture, and a complete repaint for the covers.
inline constexpr std::uint16_t kPictureDeleted = 0x2001;
}  // namespace MainPicFlags

// What a repaint of the main picture knows when it asks for a frame.
struct TMainPicRequest {
    std::uint16_t Flags = 0;
    bool ArtistMode = false;
    bool OverlayOn = false;
    bool FadeOption = true;  // "Main Image fade-in duration" (always on)
    int FadeDurationMs = 1200;  // the spin value, 200..2000
    bool PreparingFullScreen = false;
    bool HasCurrentPicture = false;
    // "Synchronize with volume crossfading" and whether the new song came by a cross-fade.
    bool LinkToCrossfade = false;
    bool CameByCrossfade = false;
    int CrossfadeMs = 0;
};

// The repaint hands the worker a copy of the current picture (else only overlay and captions
// are composed again over the kept picture).
bool TakesNewMainPicture(const TMainPicRequest& Request);
// The fade of a new picture: 600 (artist) or 300 ms for a quick fade; the option's duration (two
// thirds in artist mode) for a new picture, or max(300, the cross-fade) when linked; else 0.
int MainPicFadeDuration(const TMainPicRequest& Request);

// An interrupted fade left off at ResumeAlpha: the next one covers only the rest of the way.
int ResumedFadeDuration(int DurationMs, int ResumeAlpha);
// min(255, trunc(elapsed / duration x 255 + ResumeAlpha + 0.5)); 255 without a duration. An
// elapsed time below 0 (a clock put back) counts as 0.
int FadeOpacity(std::int64_t ElapsedMs, int DurationMs, int ResumeAlpha);
// The pause before the next frame: clamp(min(max(1, 40 - step), max(overlay, duration) -
// elapsed - step), 15, 50), where step is the time the last frame took.
int FadeStepWaitMs(std::int64_t StepMs, int OverlayMs, int DurationMs, std::int64_t ElapsedMs);

// A decoded picture more than twice the box in both directions is sharpened (strength 1.4).
inline constexpr double kMainPicSharpenStrength = 1.4;
bool NeedsMainPicSharpen(int BoxWidth, int BoxHeight, int PictureWidth, int PictureHeight);

// "Images"/"MaxImageMag": the factor of an item index (clamped to 0..11; -1, no selection, gives
// 2.0), the ten list items, and the explanation label for a factor.
inline constexpr int kDefaultMaxMagIndex = 5;
double MaxMagnificationFactor(int Index);
QStringList MaxMagnificationItems();
QString MaxMagnificationExample(double Factor);

// The overlay's darkness factor over a picture of that mean brightness (0..255) when the
// brightness adjustment is on: brightness / 156, so a picture brighter than that gets a darker
// overlay behind the text and a darker one a lighter overlay.
double MainPicBrightnessFactor(int Brightness);
