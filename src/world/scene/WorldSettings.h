#pragma once
// The knobs of the island the horse roams: its terrain, how it is cut into render chunks, the
// playable square and its walls, the sea, and how densely the scenery grows. Units are world
// units (about a metre); the horse stands two to three units tall.

#include "world/terrain/TerrainGenerator.h"

namespace velmora {

struct WorldSettings {
    // 257 samples 10 units apart: a 2,560-unit square. The ground the horse stands on, the
    // ground that is drawn and the ground the queries answer are all this one grid.
    TerrainSettings terrain = [] {
        TerrainSettings t;
        t.resolution = 257;
        t.cellSize = 10.0f;
        return t;
    }();
    int chunkCells = 32;               // terrain cells per render chunk side (culled one by one)
    float playableHalfSize = 1200.0f;  // the boundary walls stand at x, z = ±this
    float boundaryHeight = 700.0f;     // walls reach from below the sea floor up to this height
    float boundaryThickness = 20.0f;
    float waterColliderHalfSize = 1700.0f;  // beyond the walls, so drops outside them still meet water
    float waterThickness = 4.0f;       // the water collider's depth below the surface
    float seaSheetSize = 9000.0f;      // the drawn sea reaches the horizon
    float seaFloorDepth = 32.0f;       // a plain floor under the sea beyond the heightfield

    // Scatter: candidate spacings (one try per grid cell, jittered) and the rules that keep
    // things off the water and off steep ground.
    float treeSpacing = 13.0f;
    float rockSpacing = 34.0f;
    float grassSpacing = 17.0f;
    float treeMaxSlope = 26.0f;        // degrees
    float rockMaxSlope = 36.0f;
    float grassMaxSlope = 22.0f;
    float dryMargin = 1.8f;            // trees root at least this far above the water line
    float treeLine = 135.0f;           // no trees above this height
    float homeClearRadius = 60.0f;     // the base's meadow stays open
    int caveLimit = 3;                 // cave zones made from the terrain's cave entrances
};

}  // namespace velmora
