#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadPtr.h"

// A command of the host: started from its header, activated when it starts, deactivated when another
// command takes over and cancelled when it is ended from outside; it ends itself by asking for its
// delayed destruction.
class cadCommand : public virtual cadBaseUnknown {
public:
    explicit cadCommand(std::string name) : m_name(std::move(name)) {}
    const std::string& GetName() const { return m_name; }
    virtual void Activate() {}
    virtual void Desactivate() {}
    virtual void Cancel() {}
    void RequestDelayedDestruction() { m_ended = true; }
    bool IsEnded() const { return m_ended; }

private:
    std::string m_name;
    bool m_ended = false;
};

// Command classes by name, as the command libraries enter them when they load.
using cadCommandFactory = std::function<cadCommand*()>;
// A class whose commands start on an object (the feature an edit reopens; null when started from a header).
using cadCommandFactoryOn = std::function<cadCommand*(cadBaseUnknown* argument)>;
void cadRegisterCommand(const std::string& className, cadCommandFactory create);
void cadRegisterCommand(const std::string& className, cadCommandFactoryOn create);
// A new command of the class (one reference for the caller's cadRef), given the argument when its class
// takes one; null when no library has it.
cadRef<cadCommand> cadCreateCommand(const std::string& className, cadBaseUnknown* argument = nullptr);
// Starts the command of the header: made from its class and activated; null when the header or class is
// unknown.
cadRef<cadCommand> cadStartHeader(const std::string& headerId);

// A state command: states joined by transitions that agents trigger. A dialog agent is valued by a
// control of the command's dialog, a pick agent by a picked object of the types it accepts. When an agent
// of the current state is valued, the first transition from that state whose agent it is and whose
// condition holds runs its action and moves to its target; the agent is then re-armed. Cancelling runs
// the rollbacks of what the command created, last first.
class cadStateCommand : public cadCommand {
public:
    struct Agent {
        std::string name;
        std::vector<std::string> acceptedTypes; // pick agents: the late types picked objects must have
        bool valued = false;
        std::string value;             // the picked object's type, or the control's name
        cadPtr<cadBaseUnknown> object; // the picked object
    };
    struct Transition {
        std::string from, to;
        Agent* agent;
        std::function<bool()> condition;
        std::function<void()> action;
    };

    explicit cadStateCommand(std::string name) : cadCommand(std::move(name)) {}
    void Activate() override;
    void Cancel() override;

    // Builds the states and transitions; run once, at the first activation.
    virtual void BuildGraph() = 0;
    Agent* AddAgent(const std::string& name, std::vector<std::string> acceptedTypes = {});
    void SetInitialState(const std::string& state) { m_state = state; }
    void AddTransition(const std::string& from, const std::string& to, Agent* agent,
                       std::function<bool()> condition, std::function<void()> action);
    // Values an agent: false when it is not of the current state's transitions or refuses the type.
    bool Valuate(const std::string& agentName, const std::string& value, cadBaseUnknown* object = nullptr);
    const std::string& GetState() const { return m_state; }
    void AddRollback(std::function<void()> undo) { m_rollbacks.push_back(std::move(undo)); }
    void ClearRollbacks() { m_rollbacks.clear(); }

private:
    bool m_built = false;
    std::string m_state;
    std::vector<std::unique_ptr<Agent>> m_agents;
    std::vector<Transition> m_transitions;
    std::vector<std::function<void()>> m_rollbacks;
};
