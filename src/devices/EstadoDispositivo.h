#pragma once

// What a device's line is doing (a scale's or a reader's session, SessaoBalanca and SessaoLeitor).
// Apart from the sessions so that the rules without ports (the weighing screen's) can name it.
namespace devices {

enum class EstadoDispositivo {
    Fechado,    // not in use (closed by its owner, or never opened)
    Aguardando, // open (or connecting), no packet yet
    ComSinal,   // packets keep arriving (a reader: open)
    SemSinal,   // open, but silent for longer than the limit
    Perdido,    // the port is gone; it is being opened again
};

} // namespace devices
