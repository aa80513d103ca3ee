/*
 * Declares the call that adds the ads components to a registry.
 */
#pragma once

#include "engine/ClassRegistry.hpp"

namespace ads {

void add_ads_classes(engine::ClassRegistry& classes);

} // namespace ads
