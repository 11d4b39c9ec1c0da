#pragma once

#include "ILumoScene.h"
#include "lmoBoundBox.h"

#include <utility>
#include <vector>

class ILumoSceneListener;

class lmoScene : public ILumoScene {
public:
    lmoScene();
    ~lmoScene() override;
    lmoScene(const lmoScene&) = delete;
    lmoScene& operator=(const lmoScene&) = delete;

    EnumLumoError AddNode(lmoHierarchyNode* node, int layers) override;
    EnumLumoError RemoveNode(lmoHierarchyNode* node) override;
    EnumLumoError RemoveAll() override;
    EnumLumoError GetBoundBox(double* box) const override;
    EnumLumoError SetBoundBox(const double* box) override;
    EnumLumoError ExpandBoundBox(const double* box) override;

    // Draws the roots on the given layers, in the order they were added.
    virtual EnumLumoError Draw(EnumLumoDrawWhat mode, unsigned char mask, unsigned char layers);

    void AddListener(ILumoSceneListener* listener);
    void RemoveListener(ILumoSceneListener* listener);
    void NotifyListeners();

private:
    // Insertion order, so that drawing and equal-depth picks do not depend on addresses.
    std::vector<std::pair<lmoHierarchyNode*, int>> m_roots;
    std::vector<ILumoSceneListener*> m_listeners;
    lmoBoundBox m_boundBox;
};
