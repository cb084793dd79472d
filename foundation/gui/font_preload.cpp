/*
 * Loads Qt's font families on a thread that the destructor joins.
 */
#include "foundation/gui/font_preload.h"

#include <QFontDatabase>

TFontPreload::TFontPreload() : thread_([] { QFontDatabase::families(); })
{}

TFontPreload::~TFontPreload()
{
    thread_.join();
}
