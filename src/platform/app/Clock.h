#pragma once

#include <QDateTime>

#include <functional>

namespace korva::app {

// The workstation's clock. Every reading of the workstation's own date and time goes through
// WorkstationNow(); dates that are recorded or compared come from the server
// (session::DataHoraServidor), never from here. Tests set the clock with SetWorkstationClock
// (nullptr restores the real one).
QDateTime WorkstationNow();
void SetWorkstationClock(std::function<QDateTime()> clock);

} // namespace korva::app
