/*
 * Hides the concrete convApi from callers, who see the interface alone.
 */
#include "convInterface.h"

#include "convApi.h"

convInterface* convInterface::CreateInstance() {
    return new convApi();
}
