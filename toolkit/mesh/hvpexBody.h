#pragma once

#include "hvpexEntity.h"
#include "hvpexVec3.h"

class hvpexFace;
class hvpexVertex;

// Interface of a body (faces, section faces, merged vertices), as everything outside the toolkit sees it.
class hvpexBody : public hvpexEntity {
public:
    virtual int GetId() = 0;
    virtual int GetFaceCount() = 0;
    virtual hvpexFace* GetFaceInterface(int i) = 0;
    virtual int GetSectionFaceCount() = 0;
    virtual hvpexFace* GetSectionFaceInterface(int i) = 0;
    virtual int GetVertexCount() = 0;
    virtual hvpexVertex* GetVertexInterface(int i) = 0;
    virtual int ExportByExtension(const char* path) = 0;
    virtual int ExportStl(const char* path) = 0;
};
