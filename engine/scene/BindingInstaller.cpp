/*
 * Builds the text CheckFields reports for an empty handle, taking the service's name from the
 * registry.
 */
#include "engine/scene/BindingInstaller.h"

#include "engine/scene/Engine.h"

namespace engine {

std::string UnnamedServiceMessage(const Component& installer, std::type_index service) {
  return "names no " + installer.GetEngine().Registry().NameOf(service) + ": every level scene binds its own";
}

}  // namespace engine
