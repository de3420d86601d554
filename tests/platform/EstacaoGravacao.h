#pragma once

// A station recording manual weighings of the demo plant's order 2001 through the recording core,
// on a database of its own that sets its session up after every (re)connection as the module
// does: the company, and the station's name as application_name. Boxes for it: CriaCaixas
// (support/PesagemDemo.h).
#include "recording/GravacaoPesagem.h"
#include "session/SessionRoutines.h"
#include "support/PesagemDemo.h"

#include "db/Database.h"

#include <QString>

namespace testsupport {

struct EstacaoGravacao {
    EstacaoGravacao(const QString& nome, const QString& conninfo) : db(nome)
    {
        db.setConnectionString(conninfo);
        db.setAfterConnect([nome](db::Database& d) {
            d.executeScript(QStringLiteral("select pkg_korva.set_empresa(1)"));
            d.executeScript(QStringLiteral("select set_config('application_name', '%1', false)").arg(nome));
        });
        e = PesagemManualDemo(2001, nome.toUpper());
        e.verificaQuarteioAutomatico = &quarteio;
    }

    // One confirmation of one piece consuming box `caixa`: the identifier drawn, then the
    // recording. A failure to draw the identifier is an Erro with its message.
    recording::ResultadoGravacao confirma(int caixa, double peso = 10)
    {
        const recording::CaixaLida c = CaixaDemo(caixa, QStringLiteral("%1001").arg(caixa, 8, 10, QLatin1Char('0')), 25);
        e.caixa = c;
        e.CodBarra = c.numero_caixa;
        e.id_lote_entrada = caixa;
        e.pecas = 1;
        e.Peso_Gravar = peso;
        try {
            e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), db);
        } catch (const std::exception& x) {
            recording::ResultadoGravacao r;
            r.situacao = recording::ResultadoGravacao::Situacao::Erro;
            r.erro = QString::fromUtf8(x.what());
            return r;
        }
        return recording::GravaPesagem(e, db);
    }

    db::Database db;
    recording::EntradaGravacao e;
    recording::QuarteioAutomatico quarteio;
};

} // namespace testsupport
