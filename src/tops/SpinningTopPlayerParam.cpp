#include "tops/SpinningTopPlayerParam.h"

#include "tops/SpinningTopParamLoad.h"

namespace SpinningTop {

std::shared_ptr<SpinningTopPlayerParam> SpinningTopPlayerParam::Load(
    std::string_view resourcePath) {
  return LoadTopParam<SpinningTopPlayerParam>(
      resourcePath, [](const settings::JsonReader& in, SpinningTopPlayerParam& p) {
        ReadFields(in, p);
        in.Read("m_MoveSpeed", p.m_MoveSpeed);
        in.Read("m_InputRangeMax", p.m_InputRangeMax);
        in.Read("m_MaxMoveSpeed", p.m_MaxMoveSpeed);
        in.Read("m_MoveForceMultiplier", p.m_MoveForceMultiplier);
        KnockBackData::Read(in.Child("m_BridgeEnemyKnockBackData"), p.m_BridgeEnemyKnockBackData);
      });
}

}  // namespace SpinningTop
