#pragma once

#include <string>

#include "cadBaseUnknown.h"
#include "cadPart.h"
#include "cadPtr.h"

// A part document (late type "CATPart"): its storage name, its part, and the file its geometry came from.
// Saved as our own XML (bodies, their flags and shape features, the geometry source); the geometry is
// rebuilt from the source when the document is opened again.
class cadDocument : public virtual cadBaseUnknown {
    CAD_DECLARE_CLASS()
public:
    cadDocument();
    ~cadDocument() override;

    const std::string& GetStorageName() const { return m_storageName; }
    void SetStorageName(std::string name) { m_storageName = std::move(name); }
    const std::string& GetGeometrySource() const { return m_source; }
    void SetGeometrySource(std::string path) { m_source = std::move(path); }
    cadPart* GetPart() const { return m_part.get(); }

    // 1 written (and the storage name set to the path), 0 when the file cannot be written.
    int Save(const std::string& path);
    // 1 read, 0 when the file is missing or not a part document; bodies get no solids.
    int Load(const std::string& path);

private:
    std::string m_storageName;
    std::string m_source;
    cadRef<cadPart> m_part;
};
