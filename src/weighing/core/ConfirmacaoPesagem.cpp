#include "ConfirmacaoPesagem.h"

#include "recording/AvisosPesagem.h"

#include "app/Exceptions.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <exception>
#include <vector>

namespace weighing {

ResultadoConfirmacao GravaConfirmacao(ContextoPesagem& contexto, const ServicosPesagem& servicos,
                                      const recording::EntradaGravacao& entrada,
                                      const EtiquetasConfirmacao& etiquetas)
{
    // The labels printed after the pieces belong to the weighing: a label that cannot be printed
    // undoes it. A rack or pallet being read owns the transaction; this confirmation is then
    // bounded by a savepoint, so that a failure undoes this confirmation alone and the owner
    // commits or rolls back the rest.
    db::Database& base = contexto.banco;
    std::optional<db::UnitOfWork> trabalho;
    if (base.InTransaction() || (!entrada.lendo_gancheira && !entrada.lendo_pallet))
        trabalho.emplace(base);
    const auto desfaz = [&] {
        try {
            if (trabalho)
                trabalho->rollback();
        } catch (...) {
            // the connection is gone: the server has rolled back already
        }
        trabalho.reset();
    };
    const auto efetiva = [&] {
        if (trabalho)
            trabalho->commit();
        trabalho.reset();
    };

    ResultadoConfirmacao resultado;
    // every piece or none (the recording bounds them by a savepoint of its own)
    resultado.gravacao = recording::GravaPesagem(entrada, base, contexto.avisos);
    const recording::ResultadoGravacao& r = resultado.gravacao;

    using Situacao = recording::ResultadoGravacao::Situacao;
    if (r.situacao == Situacao::Gravado) {
        // after the last piece: "Peso Confirmado!" and the labels, then the commit
        QString falha;
        bool falhou = false;
        // A label refused (its layout missing or inactive) is told once the weighing is kept: the
        // operator's panel never holds the order's numbering lock.
        std::vector<recording::Recusa> recusas;
        try {
            contexto.tela.PesoConfirmado();
            if (etiquetas.destino && etiquetas.destino()) {
                if (std::optional<recording::Recusa> recusa = servicos.etiquetas->ImprimeEtiquetaDestino(contexto, r.pecas))
                    recusas.push_back(std::move(*recusa));
            }
            if (etiquetas.linha) {
                if (std::optional<recording::Recusa> recusa = servicos.etiquetas->ImprimeEtiquetaLinha(contexto, r.pecas))
                    recusas.push_back(std::move(*recusa));
            }
            efetiva();
        } catch (const korva::app::SilentAbort&) {
            falhou = true;
            falha = recording::kMensagemAbort;
        } catch (const db::DbError& x) {
            falhou = true;
            falha = x.primary().isEmpty() ? x.message() : x.primary();
        } catch (const std::exception& x) {
            falhou = true;
            falha = QString::fromUtf8(x.what());
        }
        if (!falhou) {
            // the 3000 ms of "Peso Confirmado!" count from the end of the printing
            resultado.gravada = true;
            // outside a transaction at once; inside a rack's or pallet's, after its owner commits
            for (recording::Recusa& recusa : recusas)
                base.aposEfetivar([&tela = contexto.tela, recusa = std::move(recusa)] { tela.ExecutaRecusa(recusa); });
            contexto.tela.IniciaRelogioConfirmado();
        } else {
            // nothing of the weighing stays
            desfaz();
            contexto.tela.EscondePesoConfirmado();
            resultado.erro = recording::TextoErroConfirmacao(falha);
        }
    } else if (r.situacao == Situacao::Parada) {
        // a per-piece stop (no piece stays): the transaction ends before its message; the lot's
        // silent abort also shows the error box
        if (r.parada.abortaSilencioso)
            desfaz();
        else
            efetiva();
        contexto.tela.ExecutaRecusa(r.parada);
        if (r.parada.abortaSilencioso)
            resultado.erro = r.mensagemErro;
    } else {
        // the recording was undone
        desfaz();
        resultado.erro = r.mensagemErro;
    }
    efetiva();
    return resultado;
}

} // namespace weighing
