/*
 * Renders a document's feature tree as indented text. The navigation providers give the
 * first-level objects, and DumpNode goes down from each one depth first, writing a node's line
 * before those of its children. It finds out what a node offers by asking it for interfaces, so a
 * node without navigation, alias or spec interface still gets a line.
 */
#include "cadFeatureTree.h"

#include "cadDocument.h"
#include "cadGraphNode.h"
#include "cadSpecInterfaces.h"

namespace {

// Deep enough for any real tree; stops a navigation that lists an ancestor as a child.
constexpr int kMaxTreeDepth = 32;

void DumpNode(cadBaseUnknown* node, int depth, std::string& out) {
    // Children of the part start at depth 1, so levels 1 to 32 are written and the call at 33
    // returns without a line.
    if (depth > kMaxTreeDepth) return;
    cadPtr<cadINavigateObject> nav(node);
    cadSpecObject_var spec(node);
    std::string label;
    // Identifier texts are joined with one blank: "Pad" and "1" give "Pad 1".
    if (nav)
        for (const std::string& id : nav->GetIdentators())
            label += (label.empty() ? "" : " ") + id;
    if (label.empty()) {
        // A node that has the alias interface takes its alias even when that is empty; the name
        // serves only nodes without the interface.
        if (cadPtr<cadIAlias> alias(node); alias)
            label = alias->GetAlias();
        else if (spec)
            label = spec->GetName();
    }
    out += std::string(2 * depth, ' ') + label;
    if (spec) {
        // The node is made for this drawing and refreshed as the platform's tree would.
        cadRef<cadGraphNode> graph = cadMake<cadGraphNode>(spec->GetType());
        if (cadPtr<cadINavigModify> modify(graph.get()); modify) {
            cadNavigInstance instance{graph.get(), node};
            modify->UpdateElem(&instance);
        }
        if (!graph->GetPixelImage().empty()) out += " [" + graph->GetPixelImage() + "]";
        if (!graph->GetMaskImage().empty()) out += " mask " + graph->GetMaskImage();
    }
    if (spec && !spec->IsUpToDate()) out += " (to update)";
    out += '\n';
    if (nav)
        for (const cadPtr<cadBaseUnknown>& child : nav->GetChildren())
            DumpNode(child.get(), depth + 1, out);
}

} // namespace

std::string cadDumpFeatureTree(cadDocument* document) {
    if (!document) return {};
    // A null document gives an empty text, but one without providers still gives the "Part" line.
    std::string out = "Part\n";
    for (cadBaseUnknown* p : document->GetProviders(cadINavigateProvider::ClassId())) {
        cadPtr<cadINavigateProvider> provider(p);
        cadObjectList children;
        if (provider && cadSucceeded(provider->GetChildren(document->GetPart(), children)))
            for (const cadPtr<cadBaseUnknown>& child : children)
                DumpNode(child.get(), 1, out);
    }
    return out;
}
