/*
 * Starts a program with this process's environment and, on request, waits for its exit status.
 */
#include "cadProcess.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool cadSystemLauncher::Start(const std::vector<std::string>& argv, bool wait, int* exitStatus) {
    if (argv.empty() || argv[0].empty()) return false;
    // The pointers lead into argv's own strings; the closing null marks the end of the list.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    if (!wait) return true;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    // A program ended by a signal has no exit status, hence -1.
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A program that cannot be executed after the spawn exits with 127.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}
