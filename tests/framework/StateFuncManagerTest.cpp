/*
 * Runs StateFuncManager<int> on scripted state functions and checks which function runs in which
 * frame. ScriptedMachine fills a state table with functions that write to a log, may change the
 * state from inside and return the next state; the flow test feeds it one FlowCase at a time and
 * compares the log and the three reported states. It enters state 1 with ChangeState and then
 * calls Update once per frame. The tests after it cover changes made between updates, a table
 * shared with the caller and the none state shared by instances.
 */
#include "framework/StateFuncManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr int kNone = 0;
constexpr int kNoEntry = 9;     // a state the table does not know
constexpr int kEmptyEntry = 5;  // in the table, with no function

// States 1..3 run scripted functions; each run is written down as "f<id>", "@<current>" when
// the machine shows another state, and "*" when the run sees a first frame.
struct Script {
  std::map<int, int> returns = {};       // state -> value its function returns
  std::map<int, int> changeInside = {};  // state -> ChangeState target called from its function
  bool returnBeforeState2 = false;       // state 2 returns BeforeState() (going back)
};

// The table functions capture this, so an instance has to stay at the address where it was built;
// a copy's functions would still log into the original.
class ScriptedMachine {
 public:
  explicit ScriptedMachine(Script script) : script_(std::move(script)) {
    StateFuncManager<int>::StateTable table;
    for (int id = 1; id <= 3; ++id) table[id] = [this, id] { return Run(id); };
    table[kEmptyEntry] = nullptr;
    machine_.emplace(kNone, std::move(table));
  }

  StateFuncManager<int>& Machine() { return *machine_; }
  const std::string& Log() const { return log_; }

 private:
  int Run(int id) {
    StateFuncManager<int>& m = *machine_;
    if (!log_.empty()) log_ += ' ';
    log_ += "f" + std::to_string(id);
    if (m.CurrentState() != id) log_ += "@" + std::to_string(m.CurrentState());
    if (m.BeforeFrameState() != m.CurrentState()) log_ += '*';
    // The inner change comes before the return value is worked out, so the two can disagree and
    // the flow cases can test which one wins.
    if (auto it = script_.changeInside.find(id); it != script_.changeInside.end())
      m.ChangeState(it->second);
    if (id == 2 && script_.returnBeforeState2) return m.BeforeState();
    auto it = script_.returns.find(id);
    return it != script_.returns.end() ? it->second : id;
  }

  Script script_;
  std::string log_;
  std::optional<StateFuncManager<int>> machine_;
};

struct FlowCase {
  const char* name;
  Script script;
  int updates;
  const char* expectedLog;
  int current;
  int before;
  int beforeFrame;
};

// GoogleTest finds this by argument-dependent lookup, so a failure prints the case name instead of
// raw bytes.
void PrintTo(const FlowCase& c, std::ostream* os) {
  *os << c.name;
}

class StateFuncManagerFlow : public testing::TestWithParam<FlowCase> {};

TEST_P(StateFuncManagerFlow, RunsStatesFrameByFrame) {
  const FlowCase& c = GetParam();
  ScriptedMachine sm(c.script);
  sm.Machine().ChangeState(1);
  for (int i = 0; i < c.updates; ++i) sm.Machine().Update();
  EXPECT_EQ(sm.Log(), c.expectedLog);
  EXPECT_EQ(sm.Machine().CurrentState(), c.current);
  EXPECT_EQ(sm.Machine().BeforeState(), c.before);
  EXPECT_EQ(sm.Machine().BeforeFrameState(), c.beforeFrame);
}

// An inner change counts as seen once its frame ends: with 1 changing to 3 inside, f3 runs without
// '*'. A returned change is applied after that, so 1 returning 2 on top of it gives current 2,
// before 3 and "f2*". A missing entry leaves f1 running as f1@9, whereas an entry holding no
// function stops the runs and leaves the frame state at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateFuncManagerFlow,
    testing::Values(
        FlowCase{"returning itself stays without re-entry", {}, 3, "f1* f1 f1", 1, 0, 1},
        FlowCase{"returning none stays", {.returns = {{1, kNone}}}, 3, "f1* f1 f1", 1, 0, 1},
        FlowCase{"a switch costs one frame", {.returns = {{1, 2}}}, 3, "f1* f2* f2", 2, 1, 2},
        FlowCase{"switch returned after an inner change wins",
                 {.returns = {{1, 2}}, .changeInside = {{1, 3}}},
                 2,
                 "f1* f2*",
                 2,
                 3,
                 2},
        FlowCase{"inner change kept when returning none",
                 {.returns = {{1, kNone}}, .changeInside = {{1, 3}}},
                 2,
                 "f1* f3",
                 3,
                 1,
                 3},
        FlowCase{"inner change kept when returning the same state",
                 {.returns = {{1, 3}}, .changeInside = {{1, 3}}},
                 2,
                 "f1* f3",
                 3,
                 1,
                 3},
        FlowCase{"state without entry keeps the old function",
                 {.returns = {{1, kNoEntry}}},
                 3,
                 "f1* f1@9* f1@9",
                 kNoEntry,
                 1,
                 kNoEntry},
        FlowCase{"entry without function idles",
                 {.returns = {{1, kEmptyEntry}}},
                 3,
                 "f1*",
                 kEmptyEntry,
                 1,
                 1},
        FlowCase{"returning BeforeState goes back",
                 {.returns = {{1, 2}}, .returnBeforeState2 = true},
                 2,
                 "f1* f2*",
                 1,
                 2,
                 2}),
    [](const testing::TestParamInfo<FlowCase>& caseInfo) {
      // GoogleTest allows only ASCII letters, digits and underscores in these names, and they must
      // still be unique after the replacement.
      std::string name = caseInfo.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(StateFuncManager, ConstructionStartsInNoneState) {
  int runs = 0;
  StateFuncManager<int> m(kNone, {{kNone, nullptr}, {1, [&] { return ++runs, 1; }}});
  EXPECT_EQ(m.CurrentState(), kNone);
  EXPECT_EQ(m.BeforeState(), kNone);
  EXPECT_EQ(m.BeforeFrameState(), kNone);
  m.Update();  // idle until the owner's first ChangeState
  EXPECT_EQ(runs, 0);
  m.ChangeState(1);
  m.Update();
  EXPECT_EQ(runs, 1);
}

// A repeated ChangeState moves 2 into both earlier-state values, so f2 sees no difference and logs
// no '*', though it has never run before.
TEST(StateFuncManager, ChangeToCurrentStateHidesTheFirstFrame) {
  ScriptedMachine sm({.returns = {{1, 2}}});
  sm.Machine().ChangeState(1);
  sm.Machine().Update();  // f1*, now in 2
  sm.Machine().ChangeState(2);
  EXPECT_EQ(sm.Machine().BeforeState(), 2);
  EXPECT_EQ(sm.Machine().BeforeFrameState(), 2);
  sm.Machine().Update();
  EXPECT_EQ(sm.Log(), "f1* f2");
}

TEST(StateFuncManager, OutsideChangeActsLikeAReturnedOne) {
  ScriptedMachine sm({});
  sm.Machine().ChangeState(1);
  sm.Machine().Update();
  sm.Machine().Update();
  sm.Machine().ChangeState(3);  // e.g. from a trigger callback
  sm.Machine().Update();
  sm.Machine().Update();
  EXPECT_EQ(sm.Log(), "f1* f1 f3* f3");
  EXPECT_EQ(sm.Machine().BeforeState(), 1);
}

// The manager reads the caller's table instead of a copy, so state 4 is found; the table must
// therefore outlive the manager.
TEST(StateFuncManager, UsesTheCallersTableInPlace) {
  StateFuncManager<int>::StateTable table{{kNone, nullptr}};
  StateFuncManager<int> m(kNone, table);
  int runs = 0;
  table[4] = [&] { return ++runs, 4; };  // added after construction
  m.ChangeState(4);
  m.Update();
  EXPECT_EQ(runs, 1);
}

// NONE_STATE is one static per template instantiation, so b's 0 also replaces a's 7. Using long
// keeps this away from the int machines of the other tests.
TEST(StateFuncManager, LatestConstructionSetsTheSharedNoneState) {
  StateFuncManager<long> a(7, {});
  EXPECT_EQ(StateFuncManager<long>::NONE_STATE, 7);
  StateFuncManager<long> b(0, {});
  EXPECT_EQ(StateFuncManager<long>::NONE_STATE, 0);
}

}  // namespace
