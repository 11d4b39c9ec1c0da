// Writes the fuzz seed corpus: the sample 2.0 files, and the three analysis types again with garbage in
// their unused bytes.
// Usage: conv_make_corpus <folder>

#include "convTestFiles.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        for (const auto& [name, model] : convtest::SampleModels()) {
            convtest::WriteFile((folder / (name + ".tvx")).string(), convtest::Write20(model));
            if (name == model.type)
                convtest::WriteFile((folder / (name + "-junk.tvx")).string(), convtest::Write20(model, true));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
