// Reversal benchmark against the private cluster, on a copy of the demo plant (template korva_demo:
// scripts/db.sh templates).
//
//   eval "$(scripts/db.sh env)"; build/bench/estornos/bench_estornos [reversals]
//
// Each round records one manual weighing that consumes a raw-material box (not timed), then
// reverses it as F10 does: the order's last weighing read, then the reversal in one transaction
// (numbering lock, the weighing looked for again, the server routine, commit). Printed: the time of
// the reversal alone and of F10 with its read (p50, p95, max, ms), and statements per reversal.
#include "reversals/EstornoPesagem.h"

#include "recording/GravacaoPesagem.h"
#include "session/SessionRoutines.h"
#include "support/PesagemDemo.h"
#include "support/ScratchDatabase.h"
#include "comum/Medidas.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using medidas::ms;
using medidas::percentil;
using medidas::Relogio;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 300;

    testsupport::ScratchDatabase base(QStringLiteral("korva_demo"));
    db::Database db(db::kDataBase);
    db.setConnectionString(base.conninfo(QStringLiteral("OPERADOR")));
    db.executeScript(QStringLiteral("select pkg_korva.set_empresa(1)"));

    recording::EntradaGravacao e = testsupport::PesagemManualDemo();
    e.Peso_Gravar = 12.5;
    e.caixa = testsupport::CaixaDemo(500001, QStringLiteral("00052001001"), 24.85);
    recording::QuarteioAutomatico quarteio;
    e.verificaQuarteioAutomatico = &quarteio;

    std::vector<double> estorno, f10;
    quint64 comandos = 0;
    int erros = 0;
    for (int i = 0; i < rodadas; ++i) {
        e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), db);
        if (recording::GravaPesagem(e, db).situacao != recording::ResultadoGravacao::Situacao::Gravado) {
            ++erros;
            continue;
        }
        const auto t0 = Relogio::now();
        std::optional<reversals::UltimaPesagem> u = reversals::LeUltimaPesagem(2001, 0, db);
        const auto t1 = Relogio::now();
        const quint64 antes = db.statementCount();
        const reversals::ResultadoEstorno r = reversals::estornarEtiquetas(u->etiqueta, db);
        const auto t2 = Relogio::now();
        comandos += db.statementCount() - antes;
        if (r.situacao != reversals::ResultadoEstorno::Situacao::Estornado || r.pesagens.size() != 1)
            ++erros;
        estorno.push_back(ms(t2 - t1));
        f10.push_back(ms(t2 - t0));
    }
    std::printf("reversals: %d (errors %d), statements per reversal %.1f\n", rodadas, erros,
                estorno.empty() ? 0.0 : double(comandos) / double(estorno.size()));
    std::printf("reversal in one transaction: p50 %.2f ms  p95 %.2f ms  max %.2f ms\n", percentil(estorno, 50),
                percentil(estorno, 95), percentil(estorno, 100));
    std::printf("F10 (last weighing read + reversal): p50 %.2f ms  p95 %.2f ms  max %.2f ms\n", percentil(f10, 50),
                percentil(f10, 95), percentil(f10, 100));
    return erros == 0 ? 0 : 1;
}
