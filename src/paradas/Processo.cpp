/*
 * Gives this process's id, and ends the process only when asked for its own id.
 */
#include "Processo.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace paradas {

qint64 ProcessoAtual() { return qint64(::getpid()); }

bool EncerraProcesso(qint64 pid)
{
    if (pid != ProcessoAtual())
        return false;
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace paradas
