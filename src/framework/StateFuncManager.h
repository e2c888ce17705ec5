#pragma once
// State machine whose states are functions run once per frame; each returns the state to be in
// next. A switch takes effect at once, and the new state's function first runs on the next
// Update, so state functions spot their first frame by BeforeFrameState() != CurrentState().
#include <functional>
#include <map>
#include <utility>

template <typename T>
class StateFuncManager {
 public:
  using STATE_FUNC = std::function<T()>;
  using StateTable = std::map<T, STATE_FUNC>;

  // Shared by every machine of this key type; the latest construction sets it.
  static inline T NONE_STATE{};

  // Uses the caller's table in place (it must outlive the machine); later edits are seen.
  StateFuncManager(T noneState, StateTable& table) : table_(&table) { Init(noneState); }
  // Keeps its own table.
  StateFuncManager(T noneState, StateTable&& table)
      : ownedTable_(std::move(table)), table_(&ownedTable_) {
    Init(noneState);
  }
  StateFuncManager(const StateFuncManager&) = delete;
  StateFuncManager& operator=(const StateFuncManager&) = delete;

  void ChangeState(T nextState) {
    beforeState_ = currentState_;
    beforeFrameState_ = currentState_;
    currentState_ = nextState;
    // A state without an entry keeps the previous function running under the new name.
    auto it = table_->find(nextState);
    if (it != table_->end()) {
      current_ = it->second;
      ++funcVersion_;
    }
  }

  void Update() {
    if (!current_) return;
    // Run a moved-out copy so a ChangeState inside the function can replace current_ safely.
    STATE_FUNC running = std::move(current_);
    current_ = nullptr;
    const unsigned version = funcVersion_;
    const T result = running();
    if (funcVersion_ == version) current_ = std::move(running);
    beforeFrameState_ = currentState_;
    if (result == NONE_STATE) return;
    if (!(result == currentState_)) ChangeState(result);
  }

  T CurrentState() const { return currentState_; }
  T BeforeState() const { return beforeState_; }
  T BeforeFrameState() const { return beforeFrameState_; }

 private:
  void Init(T noneState) {
    NONE_STATE = noneState;
    ChangeState(noneState);
  }

  StateTable ownedTable_;
  StateTable* table_;
  STATE_FUNC current_;
  unsigned funcVersion_ = 0;
  T currentState_{};
  T beforeState_{};
  T beforeFrameState_{};
};
