#pragma once
// How a front end gets the application it runs: a fresh one per run, owned by the front
// end, so it is destroyed after the director is reset.

#include "engine/platform/JavaBridgeLaunch.h"

using engine::ApplicationFactory;
