#include "drawing/image_ex.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

TImageEx::TImageEx(const QString& FileName, bool /*UseEmbeddedColorManagement*/) : fileName_(FileName)
{
    Initialized = true;
    ReadFrameInfo();
}

TImageEx::~TImageEx()
{
    StopPlaying();
}

bool TImageEx::ReadFrameInfo()
{
    FrameCount = 0;
    FrameDelays.clear();
    // Qt's reader, given a name it cannot open, tries that name with each known format's suffix
    // added, which loads every image-format plug-in: a missing picture is just missing.
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) {
        DelayStatus = int(QImageReader::FileNotFoundError);
        return false;
    }
    QImageReader reader(&file);
    if (!reader.canRead()) {
        DelayStatus = int(reader.error());
        return false;
    }
    // The delay of a frame is known once it is read; the frames are small skin pictures.
    while (reader.canRead()) {
        if (reader.read().isNull()) {
            break;
        }
        FrameDelays.push_back(quint32(std::max(0, reader.nextImageDelay()) / 10));
    }
    FrameCount = int(FrameDelays.size());
    DelayStatus = 0;
    return IsAnimated();
}

bool TImageEx::SetPaused(bool Pause)
{
    if (!IsAnimated()) {
        return false;
    }
    if (Pause && !Paused) {
        pauseSignalled_ = false;
    } else if (!Pause && Paused) {
        pauseSignalled_ = true;
    }
    Paused = Pause;
    return Pause;
}

void TImageEx::StopPlaying()
{
    // No player thread is ever started, so there is nothing to resume or wait for; what is left is
    // the signal a player would end on and the delay block.
    exitSignalled_ = true;
    FrameDelays.clear();
}
