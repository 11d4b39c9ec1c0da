#pragma once

#include "convSourceReader.h"
#include "convTargetWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class convImpExpData;

// One conversion of a 2.0 exchange file into a 2.1 file. Opens both files at construction; Run converts
// once. A failed run removes the partial target.
class convWriter20To21 {
public:
    convWriter20To21(const char* source, const char* target);
    virtual ~convWriter20To21();
    convWriter20To21(const convWriter20To21&) = delete;
    convWriter20To21& operator=(const convWriter20To21&) = delete;

    // A convResult_e: 0, or 7 when a file cannot be opened, the source is not a sound 2.0 file, or the
    // target cannot be written.
    virtual int Run();

private:
    enum class Analysis { ThicknessChecker, Section2D, SectionThickness };

    bool Convert();
    bool ConvertThicknessCheckerBlock(convImpExpData& data);
    bool ConvertSectionBlock(convImpExpData& data);
    bool ConvertPayload();
    bool ConvertBody();
    bool ConvertFace(std::int32_t vertexCount, const std::vector<double>& positions);
    bool ConvertSectionFace();
    bool ConvertSectionPointsAndFacets(std::int32_t innerLoops);
    bool ConvertLoop();
    bool SkipLoop();
    bool CloseTarget();
    std::uint64_t LoopRecordSize() const { return m_analysis == Analysis::Section2D ? 40 : 32; }

    std::FILE* m_source = nullptr;
    std::FILE* m_target = nullptr;
    std::string m_targetPath;
    std::uint64_t m_sourceSize = 0;
    Analysis m_analysis = Analysis::ThicknessChecker;
    convSourceReader m_in{nullptr, 0};
    convTargetWriter m_out{nullptr};
};
