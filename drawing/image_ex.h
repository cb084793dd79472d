#pragma once

#include <QString>

#include <atomic>
#include <vector>

// A picture that knows whether it is animated: its frame count and the delay of each frame,
// read when it is opened, with the state an animation player would use (a pause switch and an
// exit signal). Nothing plays it: the skin opens its animated wait picture and frees it again.
// One thread owns it.
class TImageEx {
public:
    // Opens the file and reads its frame information; a missing or unreadable file has no
    // frames. The colour-management flag is accepted for the callers' sake.
    explicit TImageEx(const QString& FileName, bool UseEmbeddedColorManagement = false);
    ~TImageEx();
    TImageEx(const TImageEx&) = delete;
    TImageEx& operator=(const TImageEx&) = delete;

    // Reads the frame count and the frame delays (hundredths of a second); true for more than
    // one frame.
    bool ReadFrameInfo();
    bool IsAnimated() const { return FrameCount > 1; }
    // False, touching nothing, for a picture that is not animated; otherwise clears the pause
    // signal when pausing a running picture, sets it when resuming a paused one, and answers Pause.
    bool SetPaused(bool Pause);
    // Ends a player (there is none: the exit signal is set) and frees the frame delays.
    void StopPlaying();

    // Set while not paused (created set).
    bool PauseSignalled() const { return pauseSignalled_; }
    // Set to end a player (created clear).
    bool ExitSignalled() const { return exitSignalled_; }

    int FrameCount = 0;
    int FramePosition = 0;
    bool Initialized = false;
    bool Paused = false;
    std::vector<quint32> FrameDelays;
    // 0 when the delays were read, otherwise the reader's error code.
    int DelayStatus = 0;

private:
    QString fileName_;
    std::atomic<bool> pauseSignalled_ {true};
    std::atomic<bool> exitSignalled_ {false};
};
