/*
 * Checks StateManager<int>: which registered function an Update runs, how a write to the state
 * sets or clears the change flag, and how far one Update follows a chain of returned states. Chain
 * registers states 1 to 4, whose functions log their id and return the next state from an array
 * the test can rewrite. SetCurrState selects the function and Update runs it, so a state has to be
 * registered before it is selected. With immediate execution on, one Update goes on to the
 * functions of the states returned.
 */
#include "framework/StateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/core/Log.h"

namespace {
using Common::StateManagment::StateManager;

// States 1..4 each return the value in next[state] and append their id to the trace.
struct Chain {
  StateManager<int> machine;
  // Index 0 is only a filler, as state 0 has no function; by default each registered state returns
  // itself.
  int next[5] = {0, 1, 2, 3, 4};
  std::string trace;

  Chain() {
    for (int id = 1; id <= 4; ++id)
      machine.AddState(id, [this, id] {
        trace += std::to_string(id);
        return next[id];
      });
  }
};

TEST(StateManager, FreshMachineIsIdleInStateZero) {
  Chain c;
  c.machine.Update();
  EXPECT_EQ(c.trace, "");
  c.machine.SetCurrState(0);  // writing the default changes nothing
  c.machine.Update();
  EXPECT_EQ(c.trace, "");
  EXPECT_FALSE(c.machine.IsChangedState());
}

// The second write moves 2 into the previous state as well, so previous and current agree and no
// change is pending.
TEST(StateManager, WritingTheSameValueClearsTheChangeAndKeepsTheFunction) {
  Chain c;
  c.machine.SetCurrState(2);
  EXPECT_TRUE(c.machine.IsChangedState());
  EXPECT_EQ(c.machine.PrevState(), 0);
  c.machine.SetCurrState(2);
  EXPECT_FALSE(c.machine.IsChangedState());
  EXPECT_EQ(c.machine.PrevState(), 2);
  c.machine.Update();
  EXPECT_EQ(c.trace, "2");
}

// Selecting 7 drops the function of state 1, unlike StateFuncManager, which goes on running the
// old one for a state missing from its table.
TEST(StateManager, UnregisteredValueMakesTheMachineIdle) {
  Chain c;
  c.machine.SetCurrState(1);
  c.machine.SetCurrState(7);
  c.machine.Update();
  EXPECT_EQ(c.trace, "");
  EXPECT_EQ(c.machine.CurrState(), 7);
}

struct ChainCase {
  const char* name;
  bool immediate;
  int next[5];
  const char* traceAfterOneUpdate;
  int stateAfter;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
  *os << c.name;
}

class StateManagerChain : public testing::TestWithParam<ChainCase> {};

TEST_P(StateManagerChain, RunsOneUpdate) {
  const ChainCase& p = GetParam();
  Chain c;
  std::copy(std::begin(p.next), std::end(p.next), c.next);
  c.machine.SetImmediateExecution(p.immediate);
  c.machine.SetCurrState(1);
  c.machine.Update();
  EXPECT_EQ(c.trace, p.traceAfterOneUpdate);
  EXPECT_EQ(c.machine.CurrState(), p.stateAfter);
}

// The first case stops with 2 selected but not run. With immediate execution 1, 2, 3 and 4 run in
// turn until 4 returns itself; 2 returning 9 stops there because 9 has no function. The cut-off
// cycle last ran 2, which returned 1, so the next Update starts with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateManagerChain,
    testing::Values(
        ChainCase{"one step without immediate execution", false, {0, 2, 3, 4, 4}, "1", 2},
        ChainCase{"chain ends at a state returning itself", true, {0, 2, 3, 4, 4}, "1234", 4},
        ChainCase{"chain ends at an unregistered state", true, {0, 2, 9, 4, 4}, "12", 9},
        ChainCase{"state returning itself runs once", true, {0, 1, 0, 0, 0}, "1", 1},
        // A cycle would never end; it is cut off and resumes on the next Update.
        ChainCase{"cycle is cut off",
                  true,
                  {0, 2, 1, 0, 0},
                  "1212121212121212121212121212121212121212121212121212121212121212",
                  1}),
    [](const testing::TestParamInfo<ChainCase>& caseInfo) {
      std::string name = caseInfo.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(StateManager, FunctionChangingStateItselfIsSafe) {
  StateManager<int> m;
  std::string trace;
  m.AddState(1, [&] {
    trace += "1";
    // The closure has to survive its own replacement, because it still returns after this call.
    m.SetCurrState(2);  // replaces the running function
    return 2;
  });
  m.AddState(2, [&] { return trace += "2", 2; });
  m.SetCurrState(1);
  m.Update();
  m.Update();
  EXPECT_EQ(trace, "12");
  // The inner write made 2 current; the returned 2 is a repeat, so no change is pending.
  EXPECT_FALSE(m.IsChangedState());
}

TEST(StateManager, DuplicateRegistrationKeepsTheFirst) {
  engine::LogCapture log;
  StateManager<int> m;
  int first = 0, second = 0;
  m.AddState(1, [&] { return ++first, 1; });
  m.AddState(1, [&] { return ++second, 1; });
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "既に状態が登録されています. State[1]"), 1);
  m.SetCurrState(1);
  m.Update();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// The selected function is held apart from the registry, so removing state 1 affects later
// selections only.
TEST(StateManager, RemoveKeepsTheSelectedFunction) {
  Chain c;
  c.machine.SetCurrState(1);
  c.machine.RemoveState(1);
  EXPECT_FALSE(c.machine.ExistState(1));
  EXPECT_TRUE(c.machine.ExistState(2));
  c.machine.Update();
  EXPECT_EQ(c.trace, "1");
  c.machine.ClearStates();
  EXPECT_FALSE(c.machine.ExistState(2));
  c.machine.SetCurrState(3);  // nothing registered any more: idle
  c.machine.Update();
  EXPECT_EQ(c.trace, "1");
}

// AddState writes through to the caller's map, so the map must outlive the manager.
TEST(StateManager, UsesTheCallersDictionaryInPlace) {
  StateManager<int>::StateFuncs funcs;
  StateManager<int> m(funcs);
  m.AddState(3, [] { return 3; });
  EXPECT_TRUE(funcs.contains(3));
}

}  // namespace
