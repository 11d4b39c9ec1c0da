#pragma once
// Stands in for the system's common file dialogs (open, save and folder choice). A request says what to
// ask; the process-wide runner asks it: the window runner shows a dialog, the batch runner (the default)
// answers "cancelled" at once, and tests script the chosen paths.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum uiFileDialogFlag : unsigned {
    uiPathMustExist = 1u,
    uiFileMustExist = 2u, // honoured in open mode only: a save dialog names a file that need not exist
    uiOverwritePrompt = 4u,
    uiHideReadOnly = 8u,
};

enum class uiFileDialogMode { Open, Save, Folder };

struct uiFileDialogRequest {
    uiFileDialogMode mode = uiFileDialogMode::Open;
    std::string title;
    // The program's filter form: "text|pattern|text|pattern||", e.g. "Model (*.tv)|*.tv|All Files
    // (*.*)|*.*||".
    std::string filter;
    std::string defaultExtension; // without the dot; appended to a typed name that has none
    std::string initialFolder;
    std::string fileName;
    unsigned flags = 0;
};

struct uiFileDialogResult {
    std::string path;
    int filterIndex = 0; // 0-based index of the file type chosen
};

class uiFileDialogRunner {
public:
    virtual ~uiFileDialogRunner() = default;
    // nullopt when the user cancelled.
    virtual std::optional<uiFileDialogResult> Run(const uiFileDialogRequest& request) = 0;
};

class uiBatchFileDialogRunner : public uiFileDialogRunner {
public:
    std::optional<uiFileDialogResult> Run(const uiFileDialogRequest&) override { return std::nullopt; }
};

// Answers with the scripted results in order (nullopt = cancel), then cancels; records every request.
class uiScriptedFileDialogRunner : public uiFileDialogRunner {
public:
    std::optional<uiFileDialogResult> Run(const uiFileDialogRequest& request) override;
    void Script(std::optional<uiFileDialogResult> answer) { m_answers.push_back(std::move(answer)); }
    void ScriptPath(const std::string& path) { Script(uiFileDialogResult{path, 0}); }
    const std::vector<uiFileDialogRequest>& Requests() const { return m_requests; }

private:
    std::deque<std::optional<uiFileDialogResult>> m_answers;
    std::vector<uiFileDialogRequest> m_requests;
};

// Installs the runner and returns the previous one; null restores the batch runner.
std::unique_ptr<uiFileDialogRunner> uiSetFileDialogRunner(std::unique_ptr<uiFileDialogRunner> runner);
std::optional<uiFileDialogResult> uiRunFileDialog(const uiFileDialogRequest& request);

// The filter in Qt's form: "text (patterns);;text (patterns)". "*.*" becomes "*" so that names without a
// dot are listed too.
std::string uiQtFilter(const std::string& filter);
