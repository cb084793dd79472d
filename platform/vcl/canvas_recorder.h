#pragma once

// A log of canvas calls, for tests that check what was drawn without depending on the pixels
// of text (which follow the font renderer). A canvas logs into its own recorder when it has
// one, otherwise into the process-wide recorder while one is installed, so that canvases made
// inside the code under test (a 32-bit bitmap's text output among them) are logged too.
//
// Lines look like:
//   TextOut(10,20,"Hello") font="DejaVu Sans",11px,0x000000FF,b brush=clear
//   FillRect(0,0,40,20) brush=0x00FFFFFF
// Main thread only.

#include <QString>
#include <QStringList>

namespace vcl {

class TCanvasRecorder {
public:
    void Add(const QString& line) { lines_.append(line); }
    const QStringList& Lines() const { return lines_; }
    // The lines of one operation ("TextOut", "TextRect", ...).
    QStringList LinesOf(const QString& operation) const;
    void Clear() { lines_.clear(); }

private:
    QStringList lines_;
};

// Installs the process-wide recorder (not owned; nullptr removes it).
void SetGlobalCanvasRecorder(TCanvasRecorder* recorder);
TCanvasRecorder* GlobalCanvasRecorder();

}  // namespace vcl
