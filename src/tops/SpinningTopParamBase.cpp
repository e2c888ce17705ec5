/*
 * Reads the one field both racers' assets share, the spin speed, with its limits.
 */
#include "tops/SpinningTopParamBase.h"

#include "settings/JsonReader.h"

namespace SpinningTop {

void SpinningTopParamBase::ReadFields(const settings::JsonReader& in, SpinningTopParamBase& param) {
  in.Read("m_RotSpeed", param.m_RotSpeed, -100000.0f, 100000.0f);
}

}  // namespace SpinningTop
