#pragma once

// The studio's start arguments (without the program file) may begin with a switch word such
// as "/Studio". A first argument that starts with "/" but names no existing file or folder is
// such a word and is dropped, so the later arguments move up; an existing path stays, so an
// absolute folder or file name is never cut. Any thread.

#include <QStringList>

QStringList WithoutSwitchWord(const QStringList& arguments);
