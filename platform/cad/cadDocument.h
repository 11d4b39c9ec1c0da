#pragma once

#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadPart.h"
#include "cadPtr.h"
#include "cadSpecContainer.h"

// A part document (late type "CATPart"): its storage name, its part, and the file its geometry came from.
// Saved as our own XML (bodies, their flags and shape features, the geometry source); the geometry is
// rebuilt from the source when the document is opened again. Applicative containers and their features are
// saved with it; on opening, each container's cadIInit runs once all of them are read.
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
    // The identifier of the document within the process: its storage name, so that reopening a file
    // finds the same document again. E_FAIL while the document has no storage name.
    HRESULT GetDocId(std::string& id) const;

    // 1 written (and the storage name set to the path), 0 when the file cannot be written.
    int Save(const std::string& path);
    // 1 read, 0 when the file is missing or not a part document (the document is then unchanged); bodies
    // get no solids.
    int Load(const std::string& path);

    // The applicative container of that identifier; null when the document has none.
    cadSpecContainer* FindApplicativeContainer(const std::string& identifier) const;
    // A new, empty container; null when one of that identifier exists.
    cadSpecContainer* CreateApplicativeContainer(const std::string& identifier, const std::string& type,
                                                 const std::string& appId);
    std::vector<cadSpecContainer*> GetApplicativeContainers() const;

    // Providers that containers register with the document, by interface (the feature tree asks
    // the navigation providers for the part's extra children). Observed: their containers outlive them.
    void AddProvider(const cadIID& iid, cadBaseUnknown* provider);
    std::vector<cadBaseUnknown*> GetProviders(const cadIID& iid) const;

private:
    std::string m_storageName;
    std::string m_source;
    cadRef<cadPart> m_part;
    std::vector<cadRef<cadSpecContainer>> m_containers;
    std::vector<std::pair<cadIID, cadBaseUnknown*>> m_providers;
};
