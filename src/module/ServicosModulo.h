#pragma once

#include "weighing/core/ServicosPesagem.h"

// The services of the weighing, as the module entry composes them for each order list it opens.
// A Part that builds a service replaces its default here (and only here).
namespace module {

weighing::ServicosPesagem ServicosDoModulo();

} // namespace module
