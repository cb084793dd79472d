// taglib_walker TREE [TYPE]
//
// Walks TREE and reads the tags and audio properties of every music file of the seven types the
// scanner reads (or of TYPE alone, an extension such as "flac") with TagLib, the way another
// player would, and prints how many files it found and how many TagLib read. Time it beside a
// scan of the same tree (zv-scan TREE), as whole processes with the page cache warm.
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: taglib_walker TREE [TYPE]\n");
        return 2;
    }
    const std::string only = argc == 3 ? argv[2] : std::string();
    static const char* const kTypes[] = {"mp3", "ogg", "wma", "flac", "aac", "m4a", "wav"};
    long found = 0;
    long read = 0;
    unsigned long sum = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(argv[1], error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        std::string extension = it->path().extension().string();
        if (extension.size() < 2)
            continue;
        extension.erase(0, 1);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        const bool wanted = only.empty()
            ? std::find(std::begin(kTypes), std::end(kTypes), extension) != std::end(kTypes)
            : extension == only;
        if (!wanted)
            continue;
        ++found;
        const TagLib::FileRef file(it->path().c_str(), true, TagLib::AudioProperties::Average);
        if (file.isNull() || !file.tag())
            continue;
        ++read;
        const TagLib::Tag* tag = file.tag();
        // Every field a scan takes, so that none is skipped.
        sum += tag->title().size() + tag->artist().size() + tag->album().size() + tag->genre().size()
            + tag->year() + tag->track();
        if (const TagLib::AudioProperties* audio = file.audioProperties())
            sum += unsigned(audio->lengthInSeconds() + audio->bitrate());
    }
    std::printf("files %ld read %ld (%lu)\n", found, read, sum);
    return error ? 1 : 0;
}
