/*
 * Turns each of the argc entries of argv, in order, into text through DecodeFileNameBytes.
 */
#include "platform/files/argument_bytes.h"

#include "platform/files/file_name_bytes.h"

QStringList DecodeArguments(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(DecodeFileNameBytes(QByteArray(argv[i])));
    return arguments;
}
