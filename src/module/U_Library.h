#pragma once

#include <QDateTime>

typedef struct pg_conn PGconn;

// The module's life cycle, behind the three exports of the library (Exports.cpp):
//
//   DBSync(reserved, PGconn* handle, reserved)      bind to the host's connection and language
//   Ex_F_PesagemDesossa(reserved, unsigned char modal)   open the production order list
//   LibExit()                                        free the module's global objects
//
// Loading the library's globals (the search dialog, the error form, the data module) happens at
// the first call of an export, after the host created its application object, and again after
// LibExit. The host must call DBSync first and LibExit before unloading the library; everything
// runs on the UI thread. Errors of DBSync and Ex_F_PesagemDesossa reach the caller as C++ exceptions.
namespace module {

// Library load: the global objects in their order and the short date format "dd/MM/yyyy".
void CarregaBiblioteca();
bool BibliotecaCarregada();
void LiberaBiblioteca();

void DBSync(PGconn* handle);
void ExF_PesagemDesossa(bool modal);

// The workstation clock may differ from the server's by at most 3 hours either way (inclusive).
bool RelogioAceito(const QDateTime& servidor, const QDateTime& estacao);

} // namespace module
