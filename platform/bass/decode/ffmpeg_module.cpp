#include "platform/bass/decode/ffmpeg_module.h"

#include <dlfcn.h>

#include <QtGlobal>
#include <filesystem>
#include <system_error>

#include "platform/bass/bass.h"
#include "platform/files/file_name_bytes.h"

namespace bass::detail {
namespace {

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// True when folder is base or lies under it.
bool IsWithin(const std::filesystem::path& folder, const std::filesystem::path& base)
{
    const std::filesystem::path relative = folder.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

FfmpegModule::FfmpegModule(std::vector<std::string> paths) : paths_(std::move(paths))
{}

FfmpegOpenEntry FfmpegModule::Entry()
{
    std::call_once(loaded_, [this] {
        std::string failures;
        for (const std::string& path : paths_) {
            void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                failures += '\n' + std::string(dlerror());
                continue;
            }
            // The handle is never closed: decoders made by the module point into it.
            if (void* entry = dlsym(module, kFfmpegEntryName)) {
                entry_ = reinterpret_cast<FfmpegOpenEntry>(entry);
                return;
            }
            failures += '\n' + path + ": no entry " + kFfmpegEntryName;
            dlclose(module);
        }
        // Said once: without the module every file but Ogg Vorbis and PCM WAV fails to open.
        qWarning("The FFmpeg decoder module could not be loaded:%s", failures.c_str());
    });
    return entry_;
}

std::unique_ptr<Decoder> FfmpegModule::Open(const QString& fileName, int& error)
{
    const FfmpegOpenEntry entry = Entry();
    if (!entry) {
        error = BASS_ERROR_FILEFORM;
        return nullptr;
    }
    error = BASS_OK;
    return std::unique_ptr<Decoder>(
        entry(EncodeFileNameBytes(fileName).constData(), kFfmpegOpenLimitMs, &error));
}

std::vector<std::string> FfmpegModulePaths()
{
    std::vector<std::string> paths;
    const std::filesystem::path folder = ProgramFolder();
    if (!folder.empty())
        paths.push_back(folder / kFfmpegModuleFile);
    // Tests and tools run from the build tree, where the module has a folder of its own; an
    // installed program never looks there.
    std::error_code error;
    const std::filesystem::path buildTree = std::filesystem::weakly_canonical(ZV_BUILD_TREE, error);
    if (!error && !folder.empty() && IsWithin(folder, buildTree))
        paths.push_back(std::filesystem::path(ZV_BASS_MODULE_DIR) / kFfmpegModuleFile);
    return paths;
}

std::unique_ptr<Decoder> OpenFfmpegDecoder(const QString& fileName, int& error)
{
    static FfmpegModule module(FfmpegModulePaths());
    return module.Open(fileName, error);
}

}  // namespace bass::detail
