/*
 * Loads the computer's tuning asset through the shared loader, the base fields first and then its
 * own with their limits.
 */
#include "tops/SpinningTopComParam.h"

#include "tops/SpinningTopParamLoad.h"

namespace SpinningTop {

std::shared_ptr<SpinningTopComParam> SpinningTopComParam::Load(std::string_view resourcePath) {
  // Never null: if the text cannot be loaded, the defaults come back, with both speeds 0.
  return LoadTopParam<SpinningTopComParam>(
      resourcePath, [](const settings::JsonReader& in, SpinningTopComParam& p) {
        ReadFields(in, p);
        in.Read("m_MoveSpeed", p.m_MoveSpeed, 0.0f, 1000.0f);
        in.Read("m_MaxMoveSpeed", p.m_MaxMoveSpeed, -1.0e9f, 1000.0f);
        in.Read("m_MaxNumOfMaterial", p.m_MaxNumOfMaterial, 0, 100000);
        KnockBackData::Read(in.Child("m_BridgeEnemyKnockBackData"), p.m_BridgeEnemyKnockBackData);
      });
}

}  // namespace SpinningTop
