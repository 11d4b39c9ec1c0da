// libFuzzer entry of the exchange-file converter: any bytes as a 2.0 source must give a code, never a crash,
// and a failed conversion must leave no target behind.

#include "convInterface.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// One folder per process, removed at exit, so that parallel fuzzing jobs do not share files.
struct WorkFolderHolder {
    std::filesystem::path path;
    WorkFolderHolder()
        : path(std::filesystem::temp_directory_path() / ("tavrin-convfuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~WorkFolderHolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& WorkFolder() {
    static const WorkFolderHolder folder;
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path source = WorkFolder() / "source.tvx";
    const std::filesystem::path target = WorkFolder() / "target.tvx";
    std::error_code ec;
    std::filesystem::remove(target, ec);

    std::FILE* file = std::fopen(source.c_str(), "wb");
    if (file == nullptr) std::abort();
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();

    std::unique_ptr<convInterface> converter(convInterface::CreateInstance());
    const int code = converter->Convert(source.c_str(), target.c_str());
    const bool targetExists = std::filesystem::exists(target, ec);
    switch (code) {
    case convResultOk:
        if (!targetExists) std::abort();
        break;
    case convResultNoSpace: // the real disk may be that full
    case convResultFileFailure:
        if (targetExists) std::abort();
        break;
    default: // the source exists and is readable, so nothing else may come back
        std::abort();
    }
    std::filesystem::remove(target, ec);
    std::filesystem::remove(source, ec);
    return 0;
}
