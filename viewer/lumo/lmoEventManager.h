#pragma once

#include <cstdint>

class lmoWindowsView;

// Kinds of the view event record.
enum EnumLumoViewEvent : std::int32_t {
    LUMO_EVENT_RENDER_MODE = 1,
    LUMO_EVENT_SELECTION_MASK = 2,
    LUMO_EVENT_CULLING = 3,
    LUMO_EVENT_DISPLAY_LIST = 4,
};

// The record a view hands to FireLumoEvent, 12 bytes: {1, kind, value}.
struct lmoViewEventRecord {
    std::int32_t tag = 1;
    std::int32_t kind = 0;
    std::int32_t value = 0;
};
static_assert(sizeof(lmoViewEventRecord) == 12);

// Receiver of a view's events; the program derives from it.
class lmoEventManager {
public:
    lmoEventManager();
    virtual ~lmoEventManager();

    virtual void OnLumoEvent(const void* record, int size) = 0;

    void FireLumoEvent(const void* record, int size);
    void SetLumoView(lmoWindowsView* view);

protected:
    int m_enabled = 1;
    lmoWindowsView* m_view = nullptr;
};
