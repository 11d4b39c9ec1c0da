#pragma once
// Stands in for the system's colour dialog. Colours are COLORREF-style 0x00BBGGRR. The process-wide runner
// asks: the window runner shows a full colour dialog, the batch runner (the default) answers "cancelled"
// at once, and tests script the chosen colours.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class uiColorDialogRunner {
public:
    virtual ~uiColorDialogRunner() = default;
    // nullopt when the user cancelled.
    virtual std::optional<std::uint32_t> Run(std::uint32_t initial) = 0;
};

class uiBatchColorDialogRunner : public uiColorDialogRunner {
public:
    std::optional<std::uint32_t> Run(std::uint32_t) override { return std::nullopt; }
};

// Answers with the scripted colours in order (nullopt = cancel), then cancels; records the initial colours.
class uiScriptedColorDialogRunner : public uiColorDialogRunner {
public:
    std::optional<std::uint32_t> Run(std::uint32_t initial) override;
    void Script(std::optional<std::uint32_t> answer) { m_answers.push_back(answer); }
    const std::vector<std::uint32_t>& Requests() const { return m_requests; }

private:
    std::deque<std::optional<std::uint32_t>> m_answers;
    std::vector<std::uint32_t> m_requests;
};

// A modal QColorDialog over the active window.
class uiWindowColorDialogRunner : public uiColorDialogRunner {
public:
    std::optional<std::uint32_t> Run(std::uint32_t initial) override;
};

// Installs the runner and returns the previous one; null restores the batch runner.
std::unique_ptr<uiColorDialogRunner> uiSetColorDialogRunner(std::unique_ptr<uiColorDialogRunner> runner);
std::optional<std::uint32_t> uiChooseColor(std::uint32_t initial);
