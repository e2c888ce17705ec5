#include "tops/KnockBackData.h"

#include "settings/JsonReader.h"

namespace SpinningTop {

void KnockBackData::Read(const settings::JsonReader& in, KnockBackData& data) {
  if (in.Value().is_null() || !in.ExpectObject()) return;
  in.Read("m_Power", data.m_Power);
  in.Read("m_TiltReturnTime", data.m_TiltReturnTime);
  in.Read("m_OverrideDirection", data.m_OverrideDirection);
}

}  // namespace SpinningTop
