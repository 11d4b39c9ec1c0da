/*
 * Picks a toolkit function by using the method number as an index into kOperations, so reordering
 * that table changes what each number selects.
 */
#include "tvThicknessOperation.h"

#include "hvpexLibrary.h"

bool tvSelectThicknessOperation(int method, hvpexOperationFn* operation) {
    static constexpr hvpexOperationFn kOperations[] = {
        hvpexLibrary::Op1RayThickness, hvpexLibrary::Op5RayThickness, hvpexLibrary::OpSphereThickness,
        hvpexLibrary::OpSphereClearance};
    if (method < 0 || method >= static_cast<int>(std::size(kOperations))) return false;
    *operation = kOperations[method];
    return true;
}
