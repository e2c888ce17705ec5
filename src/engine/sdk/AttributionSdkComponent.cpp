/*
 * Passes the component's Start on to the process-wide attribution SDK.
 */
#include "engine/sdk/AttributionSdkComponent.h"

#include "engine/sdk/AttributionSdk.h"

namespace engine {

void AttributionSdkComponent::Start() {
  AttributionSdk::Start();
}

}  // namespace engine
