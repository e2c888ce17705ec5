/*
 * Fills the player top's tuning from JSON: LoadTopParam hands the lambda a reader and the object,
 * ReadFields goes first, then the player's own fields with their allowed ranges.
 */
#include "tops/SpinningTopPlayerParam.h"

#include "tops/SpinningTopParamLoad.h"

namespace SpinningTop {

std::shared_ptr<SpinningTopPlayerParam> SpinningTopPlayerParam::Load(
    std::string_view resourcePath) {
  return LoadTopParam<SpinningTopPlayerParam>(
      resourcePath, [](const settings::JsonReader& in, SpinningTopPlayerParam& p) {
        ReadFields(in, p);
        in.Read("m_MoveSpeed", p.m_MoveSpeed, 0.0f, 1000.0f);
        in.Read("m_InputRangeMax", p.m_InputRangeMax, 0.0f, 100000.0f);
        // 0: the range is plain pixels on any screen.
        in.Read("m_InputRangeDpi", p.m_InputRangeDpi, 0.0f, 10000.0f);
        // The one range here that admits negative values, so a cap below 0 reaches the drive as
        // authored.
        in.Read("m_MaxMoveSpeed", p.m_MaxMoveSpeed, -1.0e9f, 1000.0f);
        in.Read("m_MoveForceMultiplier", p.m_MoveForceMultiplier, 0.0f, 1000.0f);
        KnockBackData::Read(in.Child("m_BridgeEnemyKnockBackData"), p.m_BridgeEnemyKnockBackData);
      });
}

}  // namespace SpinningTop
