#pragma once

#include <QString>

// What the device routines need from their surroundings: a way to show the warning boxes the
// operator sees (the module's dialogs supply it; without one the warnings go to the log), and the
// short blocking waits of the port routines (tests replace them so nothing sleeps blindly).
namespace devices {

enum class IconeAviso { Advertencia, Erro, Informacao };

// Caption of the device warning boxes.
inline const QString kTituloAdvertencia = QStringLiteral(".:: Advertência ::.");

class Avisos {
public:
    virtual ~Avisos() = default;
    // A modal box with an OK button; returns when the operator closed it.
    virtual void mostra(const QString& titulo, const QString& texto, IconeAviso icone) = 0;
};

// The current warning sink; nullptr restores the default (the log, category "korva.devices").
void DefineAvisos(Avisos* avisos);
Avisos& AvisosAtuais();
// Shorthand: a warning box with the device caption and the warning icon.
void Advertencia(const QString& texto);

class Espera {
public:
    virtual ~Espera() = default;
    // Blocks the calling thread for ms milliseconds.
    virtual void aguarda(int ms) = 0;
    // Lets the pending events of the calling thread run.
    virtual void processaEventos() = 0;
};

// The current wait; nullptr restores the default (a real sleep; QCoreApplication::processEvents).
void DefineEspera(Espera* espera);
Espera& EsperaAtual();

} // namespace devices
