/*
 * Provides the instantiation definitions that the header's extern template declarations rely on.
 */
#include "engine/core/JsonTemplates.h"

#define SNEAK_JSON_INSTANTIATE(...) template class __VA_ARGS__;
SNEAK_JSON_TEMPLATES(SNEAK_JSON_INSTANTIATE)
