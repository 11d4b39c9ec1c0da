/*
 * Keeps one process-wide context, replaced whole, so references already handed out see the new
 * callbacks.
 */
#include "tvShellContext.h"

namespace {
tvShellContext& Context() {
    static tvShellContext context;
    return context;
}
} // namespace

void tvSetShellContext(tvShellContext context) {
    Context() = std::move(context);
}

const tvShellContext& tvGetShellContext() {
    return Context();
}
