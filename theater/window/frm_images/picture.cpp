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
    mainBox_ = std::make_unique<TMainPictureBox>(*pictureAdapter_);
    mainPainter_ = std::make_unique<TMainPicturePainter>(*pictureAdapter_, *mainPicture_, *mainBox_);
    lyricsSearch_ = std::make_unique<TLyricsSearch>(*pictureAdapter_);
    createAutoFullImage();
    createFrameParts();
}

// The options of the first show, before the first picture is asked for (the fade worker reads
// the overlay's settings from then on).
void TFrmImages::applyMainPictureSettings()
{
    if (!mainBox_)
        return;
    mainBox_->Shared().MaxMagnification = MaxMagnificationFactor(settings_.Images.MaxImageMag);
    TMainPicturePainter& painter = *mainPainter_;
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
    if (!mainBox_)
        return;
    RunClosingStep(QStringLiteral("main picture"), [this] {
        settings_.Lyrics.DisplayLyrics = mainPainter_->ShowLyrics;
        settings_.Lyrics.DisplayInfos = mainPainter_->ShowArtistInfo;
        keepAutoFullImageSettings();
        mainBox_->StopWorker();
    });
    RunClosingStep(QStringLiteral("lyrics"), [this] {
        LogLine(QStringLiteral("Stopping lyrics search"));
        lyricsSearch_->StopWorkers();
        TLyrics::SaveGlobal();
    });
}

// What the painter and the box registered leaves the element registry before it goes.
void TFrmImages::freeMainPicture()
{
    if (mainBox_)
        mainBox_->StopWorker();
    freeAutoFullImage();
    pictureFrame_.reset();
    mainPainter_.reset();
    mainBox_.reset();
    lyricsSearch_.reset();
}

void TFrmImages::PaintMainPicture(bool)
{
    if (mainPainter_)
        mainPainter_->PaintMainPicture(mainPictureFlags_);
}
