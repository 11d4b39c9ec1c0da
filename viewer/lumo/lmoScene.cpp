/*
 * Keeps a list of root nodes with their layer bits, draws them layer by layer, and holds a
 * bounding box whose changes are announced to listeners. The scene owns one reference to each
 * listed root and none to its listeners. Adding or removing roots notifies nobody; callers can use
 * NotifyListeners for that.
 */
#include "lmoScene.h"

#include "ILumoSceneListener.h"
#include "lmoBaseProperty.h"
#include "lmoHierarchyNode.h"

#include <GL/gl.h>

#include <algorithm>

ILumoScene::~ILumoScene() = default;

lmoScene::lmoScene() = default;

lmoScene::~lmoScene() {
    RemoveAll();
}

EnumLumoError lmoScene::AddNode(lmoHierarchyNode* node, int layers) {
    if (!node) return LUMO_NULL_NODE;
    const auto found =
        std::find_if(m_roots.begin(), m_roots.end(), [node](const auto& r) { return r.first == node; });
    // A node is listed once, whatever its layers; to change them, remove it and add it again.
    if (found != m_roots.end()) return LUMO_NODE_PRESENT;
    m_roots.emplace_back(node, layers);
    node->AddRef();
    return LUMO_OK;
}

EnumLumoError lmoScene::RemoveNode(lmoHierarchyNode* node) {
    if (!node) return LUMO_NULL_NODE;
    const auto found =
        std::find_if(m_roots.begin(), m_roots.end(), [node](const auto& r) { return r.first == node; });
    if (found == m_roots.end()) return LUMO_NODE_NOT_FOUND;
    // The entry goes first, because Release may destroy the node.
    m_roots.erase(found);
    node->Release();
    return LUMO_OK;
}

EnumLumoError lmoScene::RemoveAll() {
    // Taken out first: a root's destructor must not find itself still listed.
    std::vector<std::pair<lmoHierarchyNode*, int>> roots;
    roots.swap(m_roots);
    for (auto& root : roots)
        root.first->Release();
    return LUMO_OK;
}

EnumLumoError lmoScene::GetBoundBox(double* box) const {
    return m_boundBox.Get(box);
}

EnumLumoError lmoScene::SetBoundBox(const double* box) {
    m_boundBox.Set(box);
    NotifyListeners();
    return LUMO_OK;
}

// Unlike SetBoundBox, which passes a null box on to m_boundBox, this refuses one.
EnumLumoError lmoScene::ExpandBoundBox(const double* box) {
    if (!box) return LUMO_NULL_BOX;
    m_boundBox.Expand(box);
    NotifyListeners();
    return LUMO_OK;
}

EnumLumoError lmoScene::Draw(EnumLumoDrawWhat mode, unsigned char mask, unsigned char layers) {
    if (layers == 0) return LUMO_OK;
    // Gives the roots a known starting state, since they are drawn with no parent state.
    lmoBaseProperty::defaultRgbaProperty->Apply(mode, nullptr);
    const int ordinary = layers & (LUMO_LAYER_1 | LUMO_LAYER_2);
    if (ordinary) {
        for (size_t i = 0; i < m_roots.size(); ++i)
            if (m_roots[i].second & ordinary) m_roots[i].first->Draw(mode, mask, nullptr);
    }
    if (layers & LUMO_LAYER_FRONT) {
        // Without the old depths the front roots cover everything drawn before, while still hiding
        // one another by depth. A root on both an ordinary and the front layer is drawn twice when
        // both are asked for.
        glClear(GL_DEPTH_BUFFER_BIT);
        for (size_t i = 0; i < m_roots.size(); ++i)
            if (m_roots[i].second & LUMO_LAYER_FRONT) m_roots[i].first->Draw(mode, mask, nullptr);
    }
    return LUMO_OK;
}

void lmoScene::AddListener(ILumoSceneListener* listener) {
    // Duplicates are ignored, so a listener is told once per change and one RemoveListener is
    // enough.
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
}

void lmoScene::RemoveListener(ILumoSceneListener* listener) {
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end()) m_listeners.erase(found);
}

// Works through a copy, so additions and removals made meanwhile count from the next round. A
// listener must therefore stay alive until the round ends.
void lmoScene::NotifyListeners() {
    // A listener may detach itself while being told.
    const std::vector<ILumoSceneListener*> listeners = m_listeners;
    for (ILumoSceneListener* listener : listeners)
        listener->OnSceneChanged();
}
