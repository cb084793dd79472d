// The theater window's main picture: its fade worker, the window's side of it (the painter with
// the overlay and the full-screen view) and the lyrics search, made with the window's library
// objects and ended in its closing sequence.

#include "theater/window/frm_images/frm_images.h"

#include "foundation/text/log.h"
#include "online/lyrics/lyrics_store.h"
#include "theater/window/adapters/picture_adapter.h"
#include "theater/window/base/closing_steps.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/frame.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/picture/painter.h"
#include "theater/window/picture/timing.h"

void TFrmImages::createMainPicture()
{
    if (!gLyricsStore)
        TLyrics::OpenGlobal(true);
    parts_.mainBox_ = std::make_unique<TMainPictureBox>(*parts_.pictureAdapter_);
    parts_.mainPainter_
        = std::make_unique<TMainPicturePainter>(*parts_.pictureAdapter_, *mainPicture_, *parts_.mainBox_);
    parts_.lyricsSearch_ = std::make_unique<TLyricsSearch>(*parts_.pictureAdapter_);
    createAutoFullImage();
    createFrameParts();
}

// The options of the first show, before the first picture is asked for (the fade worker reads
// the overlay's settings from then on).
void TFrmImages::applyMainPictureSettings()
{
    if (!parts_.mainBox_)
        return;
    parts_.mainBox_->Shared().MaxMagnification = MaxMagnificationFactor(settings_.Images.MaxImageMag);
    TMainPicturePainter& painter = *parts_.mainPainter_;
    const auto& lyrics = settings_.Lyrics;
    painter.ShowLyrics = lyrics.DisplayLyrics;
    painter.ShowArtistInfo = lyrics.DisplayInfos;
    showAnimationSettings();
    ApplyLyricsSettings();
    applyAutoFullImageSettings();
}

// The main picture's step of the closing sequence: no frame and no search runs on.
void TFrmImages::stopMainPicture()
{
    if (!parts_.mainBox_)
        return;
    RunClosingStep(QStringLiteral("main picture"), [this] {
        settings_.Lyrics.DisplayLyrics = parts_.mainPainter_->ShowLyrics;
        settings_.Lyrics.DisplayInfos = parts_.mainPainter_->ShowArtistInfo;
        keepAutoFullImageSettings();
        parts_.mainBox_->StopWorker();
    });
    RunClosingStep(QStringLiteral("lyrics"), [this] {
        LogLine(QStringLiteral("Stopping lyrics search"));
        parts_.lyricsSearch_->StopWorkers();
        TLyrics::SaveGlobal();
    });
}

// What the painter and the box registered leaves the element registry before it goes.
void TFrmImages::freeMainPicture()
{
    if (parts_.mainBox_)
        parts_.mainBox_->StopWorker();
    freeAutoFullImage();
    parts_.pictureFrame_.reset();
    parts_.mainPainter_.reset();
    parts_.mainBox_.reset();
    parts_.lyricsSearch_.reset();
}

void TFrmImages::PaintMainPicture(bool)
{
    if (parts_.mainPainter_)
        parts_.mainPainter_->PaintMainPicture(mainPictureFlags_);
}
