#include "online/identify/music_dns_print.h"

#include <ofa1/ofa.h>

QString MakeAcousticFingerprint(QByteArray& Pcm, int SampleRate, int Channels)
{
    if (Pcm.size() < 2 || SampleRate <= 0)
        return {};
    // libofa takes the samples as a writable block; the byte count is halved into samples.
    const char* print
        = ofa_create_print(reinterpret_cast<unsigned char*>(Pcm.data()), OFA_LITTLE_ENDIAN,
                           static_cast<long>(Pcm.size() / 2), SampleRate, Channels == 2 ? 1 : 0);
    return print ? QString::fromLatin1(print) : QString();
}
