#pragma once
// Common base of everything that stands on a bridge; lets templates be searched by one type.
#include "engine/core/Component.h"

class StageBridgeObjectBase : public engine::Behaviour {};
