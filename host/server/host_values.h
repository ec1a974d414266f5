#pragma once
// Turns the host's values into what travels on the bus and back: objects
// become object paths through the registry, and paths become objects again.

#include "server/object_registry.h"

#include <QVariant>

namespace cadhost::server {

// The value a member returned, ready to be put in a reply; a value of a kind
// the bus cannot carry is an internal error.
QVariant toBus(const QVariant& value, ObjectRegistry& registry);

// A value that arrived in a request; an unsupported type is a type mismatch,
// a path that serves no object an ErrDeleted error.
QVariant fromBus(const QVariant& wire, ObjectRegistry& registry);

} // namespace cadhost::server
