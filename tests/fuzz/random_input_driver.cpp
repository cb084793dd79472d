// Stand-in for libFuzzer's driver when the compiler has none (GCC): calls the target with
// the seed files given on the command line, then with mutations of them and with random
// bytes until the time is up. Crashes and sanitizer reports end the run as they would
// under libFuzzer.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> loadSeeds(const std::vector<std::string>& paths)
{
    std::vector<std::vector<uint8_t>> seeds;
    auto load = [&seeds](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const auto& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
                if (entry.is_regular_file())
                    load(entry.path());
        } else if (std::filesystem::is_regular_file(path, ec)) {
            load(path);
        }
    }
    return seeds;
}

void mutate(std::vector<uint8_t>& data, std::mt19937_64& rng)
{
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        switch (rng() % 4) {
        case 0:  // flip a byte
            if (!data.empty())
                data[rng() % data.size()] = static_cast<uint8_t>(rng());
            break;
        case 1:  // cut the tail
            if (!data.empty())
                data.resize(rng() % data.size());
            break;
        case 2:  // insert a byte
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(data.empty() ? 0 : rng() % data.size()),
                        static_cast<uint8_t>(rng()));
            break;
        default:  // write an extreme 32-bit value, the usual liar in a size field
            if (data.size() >= 4) {
                const uint32_t values[] = {0u, 0x7fffffffu, 0xffffffffu, 0x80000000u};
                const uint32_t v = values[rng() % 4];
                std::memcpy(&data[rng() % (data.size() - 3)], &v, 4);
            }
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 10;
    std::vector<std::string> seedPaths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--seconds=", 0) == 0)
            seconds = std::atof(arg.c_str() + 10);
        else
            seedPaths.push_back(arg);
    }
    const auto seeds = loadSeeds(seedPaths);
    for (const auto& seed : seeds)
        LLVMFuzzerTestOneInput(seed.data(), seed.size());

    std::mt19937_64 rng(std::random_device {}());
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    unsigned long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::vector<uint8_t> input;
        if (!seeds.empty() && rng() % 8 != 0) {
            input = seeds[rng() % seeds.size()];
        } else {
            input.resize(rng() % 4096);
            for (auto& b : input)
                b = static_cast<uint8_t>(rng());
        }
        mutate(input, rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++runs;
    }
    std::cout << "runs=" << runs << '\n';
    return 0;
}
