// The factory lives with the grids it makes, so neither the grid base nor the body that owns a grid
// needs any of them.
#include "hvpexGrid.h"

#include "hvpexKdTreeGrid.h"
#include "hvpexMultiGrid.h"
#include "hvpexTwoLevelGrid.h"
#include "hvpexUniformGrid.h"

hvpexGrid* hvpexCreateGrid(hvpexLibBody* body, double cellSize, int type) {
    switch (type) {
    case hvpexGrid::Uniform:
        return new hvpexUniformGrid(body, cellSize);
    case hvpexGrid::TwoLevel:
        return new hvpexTwoLevelGrid(body, cellSize);
    case hvpexGrid::KdTree:
        return new hvpexKdTreeGrid(body);
    case hvpexGrid::Multi:
        return new hvpexMultiGrid(body, cellSize);
    default:
        return nullptr;
    }
}
