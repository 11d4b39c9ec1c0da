#pragma once

#include <string>

#include "cadBaseUnknown.h"
#include "cadPtr.h"

// A node of the feature tree as it is drawn: its icon with two further image settings, and the mask
// image over the icon (empty: none). Its late type is the shown object's type followed by "_node", so
// that node extensions of a feature type serve its subtypes as well.
class cadGraphNode : public virtual cadBaseUnknown {
public:
    explicit cadGraphNode(const std::string& objectType);

    static const cadIID& ClassId();
    static const char* ClassName() { return "CATIGraphNode"; }
    const cadMetaClass* GetMetaObject() const override { return m_meta; }

    void SetPixelImage(const std::string& icon, int setting1, int setting2);
    const std::string& GetPixelImage() const { return m_icon; }
    void SetMaskImage(const std::string& file) { m_mask = file; }
    void ResetMask() { m_mask.clear(); }
    const std::string& GetMaskImage() const { return m_mask; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override;

private:
    const cadMetaClass* m_meta;
    std::string m_icon;
    int m_settings[2] = {0, 0};
    std::string m_mask;
};

// What the tree hands to a node update: the node and the object it shows (both observed).
struct cadNavigInstance {
    cadGraphNode* node = nullptr;
    cadBaseUnknown* reference = nullptr;
};

// How a node is refreshed; bound to node late types ("<type>_node").
class cadINavigModify : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(cadINavigModify)
    virtual void UpdateElem(cadNavigInstance* instance) = 0;
    virtual int IsElemModified() = 0;
};

// The node late type of an object type.
inline std::string cadNodeType(const std::string& objectType) {
    return objectType + "_node";
}
