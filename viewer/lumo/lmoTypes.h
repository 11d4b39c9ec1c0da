#pragma once

// Result of every viewer operation that can fail.
enum EnumLumoError : int {
    LUMO_OK = 0,
    LUMO_NO_VIEW = 1,       // a selector or camera operation without a view
    LUMO_INVALID_LIGHT = 2, // light index beyond what the GL implementation supports
    LUMO_BOX_NOT_SET = 3,
    LUMO_NULL_ARGUMENT = 4, // output buffer, text, snapshot
    LUMO_TRANSFORM_NOT_SET = 5,
    LUMO_NULL_BOX = 7,      // null box passed to an expand
    LUMO_NOTHING_DRAWN = 8, // nothing to draw, or nothing was hit
    LUMO_NODE_PRESENT = 9,
    LUMO_NODE_NOT_FOUND = 10,
    LUMO_NULL_NODE = 11,
    LUMO_DATA_PRESENT = 12, // data node already in a leaf
    LUMO_DATA_NOT_FOUND = 13,
    LUMO_NULL_DATA = 14,
    LUMO_NO_PICKED_POINT = 18,
    LUMO_NO_CONTEXT = 19,         // the view's surface or GL context could not be made
    LUMO_INDEX_OUT_OF_RANGE = 20, // a facet index outside the facet set, or a count it cannot hold
};

// Draw mode handed down the scene graph unchanged; only leaf geometry reads it.
typedef int EnumLumoDrawWhat;
enum : int {
    LUMO_DRAW_SHADED = 0,
    LUMO_DRAW_HIDDEN_LINE = 1, // also turns the view's lighting off
    LUMO_DRAW_FLAT = 2,
    LUMO_DRAW_SHADED_DEFAULT = 3,
};

// Bit numbers of a node state.
enum EnumLumoStateAttributes : int {
    LUMO_STATE_HIDDEN = 0,
    LUMO_STATE_HIDDEN_TOO = 1,
    LUMO_STATE_SELECTED = 2,
    LUMO_STATE_HIGHLIGHTED = 3,
};
