/*
 * Keeps one process-wide runner and passes each colour request to it, so callers of uiChooseColor
 * don't know whether a dialog appears. The runner is created on first use and replaced by
 * swapping; it is never null, because a null is turned into a batch runner before the swap.
 */
#include "uiColorDialog.h"

#include <QApplication>
#include <QColorDialog>

namespace {
std::unique_ptr<uiColorDialogRunner>& Runner() {
    static std::unique_ptr<uiColorDialogRunner> runner = std::make_unique<uiBatchColorDialogRunner>();
    return runner;
}
} // namespace

std::optional<std::uint32_t> uiScriptedColorDialogRunner::Run(std::uint32_t initial) {
    // Recorded before the answer is looked up, so cancelled requests are listed too.
    m_requests.push_back(initial);
    if (m_answers.empty()) return std::nullopt;
    const std::optional<std::uint32_t> answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<std::uint32_t> uiWindowColorDialogRunner::Run(std::uint32_t initial) {
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    if (!chosen.isValid()) return std::nullopt;
    return static_cast<std::uint32_t>(chosen.red()) | (static_cast<std::uint32_t>(chosen.green()) << 8) |
           (static_cast<std::uint32_t>(chosen.blue()) << 16);
}

std::unique_ptr<uiColorDialogRunner> uiSetColorDialogRunner(std::unique_ptr<uiColorDialogRunner> runner) {
    if (!runner) runner = std::make_unique<uiBatchColorDialogRunner>();
    // After the swap the parameter holds the former runner, whose ownership passes to the caller.
    std::swap(runner, Runner());
    return runner;
}

std::optional<std::uint32_t> uiChooseColor(std::uint32_t initial) {
    return Runner()->Run(initial);
}
