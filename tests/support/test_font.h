#pragma once

#include <QString>

namespace zv::test {

// Loads the bundled test font, DejaVu Sans (Debian's fonts-dejavu-core, from its system path),
// into the application's fonts, so that text metrics are the same on every machine. Returns
// the family name, empty when the font file is missing. Needs a GUI application object.
QString loadTestFont();

}  // namespace zv::test
