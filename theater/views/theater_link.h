#pragma once

// How the mini player's play bar reaches the running theater: "Zorvane-Message" codes posted to
// the theater window, and the start of the program when none runs. The mini player has no
// playback of its own; every command of its bar goes this way. Main thread only.

#include <QStringList>

class TTheaterLink {
public:
    virtual ~TTheaterLink() = default;
    // Posts the code with its argument to the theater window; false when none runs.
    virtual bool Post(int Code, int Argument);
    // Starts the program file of the program folder with the arguments (no shell).
    virtual void Start(const QStringList& Arguments);
};
