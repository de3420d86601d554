#pragma once

#include "db/Database.h"

#include <QDateTime>
#include <QString>

// The weighing log (KORVA_PEC.PESAGEM_DESOSSA_LOG) as the weighing screen writes it when it
// refuses a weight: the routine behind the screen's GravaLog, without widgets.
namespace weighing {

struct RegistroLogPesagem {
    double idPesagemDesossa = 0; // ID_PESAGEM_DESOSSA of the screen's current weighing
    double idOrdemProducao = 0;  // ID_ORDEM_PRODUCAO of the screen's current order
    QDateTime data;              // the workstation's day (the screen passes it at midnight)
    QString usuario;             // the screen's connected user (Usuario_conectado)
    QString descricao;           // the screen's log text (Mensagem), at most 250 characters
};

// Inserts one log row with LIBERACAO = 1 on the database, in whatever transaction is open there.
// A longer text is cut to the 250 characters the screen's field holds. Database errors reach the
// caller.
void GravaLogPesagem(db::Database& database, const RegistroLogPesagem& registro);

} // namespace weighing
