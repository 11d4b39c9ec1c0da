#pragma once

#include <string>
#include <vector>

// Starts programs: argv[0] is the program (searched on PATH when it holds no '/'). No shell is involved,
// so arguments reach the program as given.
class cadProcessLauncher {
public:
    virtual ~cadProcessLauncher() = default;
    // True when the program started; with wait, *exitStatus gets its exit status (-1 when it did not exit
    // normally).
    virtual bool Start(const std::vector<std::string>& argv, bool wait, int* exitStatus) = 0;
};

// The launcher of the real system (posix_spawn).
class cadSystemLauncher : public cadProcessLauncher {
public:
    bool Start(const std::vector<std::string>& argv, bool wait, int* exitStatus) override;
};
