#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cadBody.h"
#include "cadPtr.h"
#include "cadSolid.h"

// Records of selected faces, bodies and shape features that the gathering operations append; the
// collection owns them. Index: the position in the collection, counted from 1.
struct tckFaceItem {
    int index = 0;
    int bodyIndex = 0;                            // which eligible body of the part, counted from 1
    std::string name;                             // body alias, ".Face", face number
    const cadFace* face = nullptr;                // observed: the body's solid owns it
    const cadShapeFeature* faceFeature = nullptr; // the feature that built the face, once resolved
    cadRef<cadBody> bodyFeature;
    unsigned char flag1 = 0;
    unsigned char flag2 = 0;
};

struct tckBodyItem {
    int index = 0;
    std::string name;
    cadRef<cadBody> body;
    cadPtr<cadIBodyRequest> bodyRequest;
    cadRef<cadBody> bodyFeature;
    unsigned char flag1 = 0;
    unsigned char flag2 = 0;
};

struct tckFeatureItem {
    int index = 0;
    int bodyIndex = 0;
    std::string name;
    const cadShapeFeature* shapeFeature = nullptr; // observed: the body owns it
    cadRef<cadBody> bodyFeature;
    unsigned char flag1 = 0;
    unsigned char flag2 = 0;
};

using tckFaceItems = std::vector<std::unique_ptr<tckFaceItem>>;
using tckBodyItems = std::vector<std::unique_ptr<tckBodyItem>>;
using tckFeatureItems = std::vector<std::unique_ptr<tckFeatureItem>>;
