#pragma once

#include <QStringList>

// The command line as file names in the form of file_name_bytes.h (argv[0] first): a path given
// in bytes that are not valid UTF-8 keeps them, where QCoreApplication::arguments turns them
// into U+FFFD and the path is lost.
QStringList DecodeArguments(int argc, const char* const* argv);
