/*
 * Fills a knock-back from JSON, with limits for each field; a null value or a non-object leaves
 * the data untouched.
 */
#include "tops/KnockBackData.h"

#include "settings/JsonReader.h"

namespace SpinningTop {

void KnockBackData::Read(const settings::JsonReader& in, KnockBackData& data) {
  if (in.Value().is_null() || !in.ExpectObject()) return;
  in.Read("m_Power", data.m_Power, 0.0f, 1000.0f);
  in.Read("m_TiltReturnTime", data.m_TiltReturnTime, 0.0f, 600.0f);
  in.Read("m_OverrideDirection", data.m_OverrideDirection, -1000.0f, 1000.0f);
}

}  // namespace SpinningTop
