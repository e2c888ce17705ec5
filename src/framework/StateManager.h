#pragma once
// Small state machine: writing CurrState selects the registered function (none = idle). With
// immediate execution on, a change made by a state function runs the next function at once.
#include <functional>
#include <map>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace Common::StateManagment {

template <typename TKey>
class StateManager {
 public:
  using StateFunc = std::function<TKey()>;
  using StateFuncs = std::map<TKey, StateFunc>;

  // A chain of immediate changes that long is a cycle; the rest waits for the next Update.
  static constexpr int kMaxRunsPerUpdate = 64;

  StateManager() : m_StateFuncs(&ownedFuncs_) {}
  // Uses the caller's dictionary in place; it must outlive the machine.
  explicit StateManager(StateFuncs& stateFuncs) : m_StateFuncs(&stateFuncs) {}
  StateManager(const StateManager&) = delete;
  StateManager& operator=(const StateManager&) = delete;
  virtual ~StateManager() = default;

  TKey CurrState() const { return m_CurrState; }
  void SetCurrState(TKey value) {
    m_PrevState = m_CurrState;
    if (!Differs(value, m_CurrState)) return;
    m_CurrState = value;
    auto it = m_StateFuncs->find(value);
    if (it != m_StateFuncs->end()) {
      m_StateFunc = it->second;
    } else {
      m_StateFunc = nullptr;
    }
    ++funcVersion_;
  }
  TKey PrevState() const { return m_PrevState; }
  virtual bool IsChangedState() const { return Differs(m_CurrState, m_PrevState); }

  void Update() {
    for (int run = 0; run < kMaxRunsPerUpdate; ++run) {
      if (!m_StateFunc) return;
      // Run a moved-out copy: the function may change state (and so m_StateFunc) itself.
      StateFunc running = std::move(m_StateFunc);
      m_StateFunc = nullptr;
      const unsigned version = funcVersion_;
      const TKey next = running();
      if (funcVersion_ == version) m_StateFunc = std::move(running);
      SetCurrState(next);
      if (!IsExecutionNextState()) return;
    }
  }

  void AddState(TKey key, StateFunc stateFunc) {
    if (m_StateFuncs->contains(key)) {
      if constexpr (std::is_enum_v<TKey>) {
        engine::log::Error("既に状態が登録されています. State[{0}]",
                           static_cast<std::underlying_type_t<TKey>>(key));
      } else {
        engine::log::Error("既に状態が登録されています. State[{0}]", key);
      }
      return;
    }
    m_StateFuncs->emplace(key, std::move(stateFunc));
  }
  // The selected function, if any, stays selected.
  void RemoveState(TKey key) { m_StateFuncs->erase(key); }
  bool ExistState(TKey key) const { return m_StateFuncs->contains(key); }
  void ClearStates() { m_StateFuncs->clear(); }
  void SetImmediateExecution(bool isImmediateExecution) {
    m_IsImmediateExecution = isImmediateExecution;
  }

 protected:
  bool IsExecutionNextState() const { return m_IsImmediateExecution && IsChangedState(); }

  TKey m_CurrState{};
  TKey m_PrevState{};
  StateFunc m_StateFunc;
  StateFuncs* m_StateFuncs;
  bool m_IsImmediateExecution = false;

 private:
  static bool Differs(const TKey& a, const TKey& b) { return a < b || b < a; }

  StateFuncs ownedFuncs_;
  unsigned funcVersion_ = 0;
};

}  // namespace Common::StateManagment
