#include "online/identify/music_dns_print.h"

#include "platform/runtime/runtime_library.h"

#include <ofa1/ofa.h>

namespace {

// libofa (and its FFT library) is opened at the first fingerprint: most runs make none.
decltype(&::ofa_create_print) CreatePrint()
{
    static const auto create = [] {
        decltype(&::ofa_create_print) call = nullptr;
        TRuntimeLibrary library("libofa.so.0", "The acoustic fingerprint");
        if (library.Open())
            library.Bind("ofa_create_print", call);
        return call;
    }();
    return create;
}

}  // namespace

QString MakeAcousticFingerprint(QByteArray& Pcm, int SampleRate, int Channels)
{
    if (Pcm.size() < 2 || SampleRate <= 0)
        return {};
    const auto create = CreatePrint();
    if (!create)
        return {};
    // libofa takes the samples as a writable block; the byte count is halved into samples.
    const char* print = create(reinterpret_cast<unsigned char*>(Pcm.data()), OFA_LITTLE_ENDIAN,
                               static_cast<long>(Pcm.size() / 2), SampleRate, Channels == 2 ? 1 : 0);
    return print ? QString::fromLatin1(print) : QString();
}
