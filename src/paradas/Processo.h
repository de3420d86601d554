#pragma once

#include <QtGlobal>

#include <functional>

// Ending the station's program at the operator's logoff from a stop.
namespace paradas {

// What ends a process, given its id: true when it was ended (a real one does not return).
using Terminador = std::function<bool(qint64 pid)>;

// This process's id.
qint64 ProcessoAtual();

// Ends this very process at once with exit code 0, as a logoff from a stop does (the open stop
// is already stored and comes back at the next start). Any other process id is refused (false):
// other sessions of the same program on a shared terminal server are never touched.
bool EncerraProcesso(qint64 pid);

} // namespace paradas
