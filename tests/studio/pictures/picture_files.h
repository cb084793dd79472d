#pragma once

// Picture files for the pane's tests in any of the listed formats. Qt writes no GIF, so a GIF
// is made by ffmpeg from a PNG of the same picture.

#include <QImage>
#include <QString>

bool savePictureFile(const QImage& picture, const QString& path, const char* format);
