/*
 * Makes commands from registered class names and runs the state machine of state commands. A
 * header id leads to a class name, that to a factory, and the new command is activated, which
 * builds its graph once. From then on Valuate moves it from state to state, until it ends itself
 * or Cancel undoes its work.
 */
#include "cadCommand.h"

#include <algorithm>
#include <map>

#include "cadWorkbench.h"

namespace {
// A function-local static, so it exists even when another file's static initialiser registers
// first.
std::map<std::string, cadCommandFactoryOn>& Factories() {
    static std::map<std::string, cadCommandFactoryOn> factories;
    return factories;
}
} // namespace

// Wrapped to ignore the argument, so one map serves both kinds of factory. Registering a name
// again replaces its factory.
void cadRegisterCommand(const std::string& className, cadCommandFactory create) {
    Factories()[className] = [create = std::move(create)](cadBaseUnknown*) { return create(); };
}

void cadRegisterCommand(const std::string& className, cadCommandFactoryOn create) {
    Factories()[className] = std::move(create);
}

cadRef<cadCommand> cadCreateCommand(const std::string& className, cadBaseUnknown* argument) {
    auto it = Factories().find(className);
    if (it == Factories().end()) return {};
    cadCommand* made = it->second(argument);
    cadRef<cadCommand> out(made);
    if (made) made->Release(); // the factory's reference; out keeps its own
    return out;
}

cadRef<cadCommand> cadStartHeader(const std::string& headerId) {
    const cadCommandHeader* header = cadCommandHeader::Find(headerId);
    cadRef<cadCommand> command = header ? cadCreateCommand(header->commandClass) : cadRef<cadCommand>();
    if (command) command->Activate();
    return command;
}

void cadStateCommand::Activate() {
    // Set before BuildGraph, so a nested or later activation cannot add the states twice.
    if (m_built) return;
    m_built = true;
    BuildGraph();
}

void cadStateCommand::Cancel() {
    for (auto it = m_rollbacks.rbegin(); it != m_rollbacks.rend(); ++it)
        (*it)();
    m_rollbacks.clear();
    RequestDelayedDestruction();
}

cadStateCommand::Agent* cadStateCommand::AddAgent(const std::string& name,
                                                  std::vector<std::string> acceptedTypes) {
    // Each agent has its own allocation, so the pointers held by transitions survive growth of the
    // vector.
    m_agents.push_back(std::make_unique<Agent>(Agent{name, std::move(acceptedTypes), false, {}, {}}));
    return m_agents.back().get();
}

void cadStateCommand::AddTransition(const std::string& from, const std::string& to, Agent* agent,
                                    std::function<bool()> condition, std::function<void()> action) {
    m_transitions.push_back({from, to, agent, std::move(condition), std::move(action)});
}

bool cadStateCommand::Valuate(const std::string& agentName, const std::string& value,
                              cadBaseUnknown* object) {
    if (IsEnded()) return false;
    for (Transition& t : m_transitions) {
        if (t.from != m_state || !t.agent || t.agent->name != agentName) continue;
        Agent& a = *t.agent;
        // A refused type ends the call at once; later transitions of the same agent are not tried.
        if (!a.acceptedTypes.empty() &&
            std::find(a.acceptedTypes.begin(), a.acceptedTypes.end(), value) == a.acceptedTypes.end())
            return false;
        // Filled in before the condition runs, so that condition and action can read the picked
        // value and object.
        a.valued = true;
        a.value = value;
        a.object = cadPtr<cadBaseUnknown>(object);
        if (t.condition && !t.condition()) continue;
        const std::string to = t.to; // the action may add transitions
        if (t.action) t.action();
        m_state = to;
        a.valued = false; // re-armed for the next time
        return true;
    }
    // A notification no transition takes is consumed.
    for (const auto& a : m_agents)
        if (a->name == agentName) a->valued = false;
    return false;
}
