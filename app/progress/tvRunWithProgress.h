#pragma once
// Long work as one synchronous call: the work runs on one worker thread while the UI thread runs the modal
// progress dialog in a local event loop, then the result comes back. Without a window (batch runs, the
// progress display off, or a call from a thread other than the UI thread) the work runs at once on the
// calling thread.

#include "tvProgressModel.h"

#include <functional>
#include <optional>
#include <type_traits>

// Runs work with an indicator of stageCount stages (weights or null); rethrows what the work threw.
void tvRunWithProgressVoid(int stageCount, const int* weights,
                           const std::function<void(tvMultiProgressIndicator&)>& work);

template <class Work> auto tvRunWithProgress(int stageCount, const int* weights, Work&& work) {
    using Result = std::invoke_result_t<Work&, tvMultiProgressIndicator&>;
    if constexpr (std::is_void_v<Result>) {
        tvRunWithProgressVoid(stageCount, weights, work);
    } else {
        std::optional<Result> result;
        tvRunWithProgressVoid(stageCount, weights,
                              [&](tvMultiProgressIndicator& indicator) { result.emplace(work(indicator)); });
        return std::move(*result);
    }
}
