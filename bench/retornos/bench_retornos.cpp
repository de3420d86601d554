// Return benchmark against the private cluster, on a copy of the demo plant (template korva_demo:
// scripts/db.sh templates).
//
//   eval "$(scripts/db.sh env)"; build/bench/retornos/bench_retornos [returns]
//
// Each round confirms one return of order 2001 against a box the order weighed (00052006001 and
// 00052007001 in turn, a few grams each), as the return screen's F5 does after its label was
// read: the checks, then the unit of work up to its commit (the ids, the box number, the server's
// recording with the box read locked and its returns summed, the label record asked for after the
// commit). Printed side by side with durable and relaxed commits: the time of a confirmation
// (p50, p95, max, ms) and the statements of one.
#include "comum/Medidas.h"

#include "returns/RetornoMateriaPrima.h"
#include "support/ScratchDatabase.h"

#include "db/Database.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

using namespace medidas;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const QString caixas[] = {QStringLiteral("00052006001"), QStringLiteral("00052007001")};
    // what fits in the two boxes (23.920 and 25.480 kg) over both runs
    const double peso = std::max(0.001, std::min(0.05, 20.0 / (rodadas + 1)));

    try {
        testsupport::ScratchDatabase base(QStringLiteral("korva_demo"));
        int erros = 0;
        QString primeiroErro;
        for (const Commits& c : DuraveisERelaxados(base.conninfo(QStringLiteral("OPERADOR")))) {
            db::Database db(db::kDataBase);
            db.setConnectionString(c.conninfo);
            db.executeScript(QStringLiteral("select pkg_korva.set_empresa(1)"));
            returns::DadosEtiquetaRetorno dados[2];
            for (int i = 0; i < 2; ++i) {
                const returns::ValidacaoEtiquetaRetorno v = returns::ValidaEtiquetaRetorno(db, caixas[i], 2001);
                if (!v.dados) {
                    std::fprintf(stderr, "bench_retornos: box %s is not one the order weighed\n", qPrintable(caixas[i]));
                    return 1;
                }
                dados[i] = *v.dados;
            }
            returns::PedidoRetorno p;
            p.id_ordem_producao = 2001;
            p.codigoProduto = QStringLiteral("2001");
            p.tara = 0.5;
            p.pesoLiquido = peso;
            p.pecas = 1;
            p.nomeTerminal = QStringLiteral("DESOSSA01");
            p.portaImpressora = QStringLiteral("PRN");

            std::vector<double> tempos;
            quint64 comandos = 0;
            int etiquetas = 0;
            for (int i = 0; i < rodadas; ++i) {
                p.codigoBarras = caixas[i % 2];
                const quint64 antes = db.statementCount();
                const auto t0 = Relogio::now();
                const returns::ResultadoRetorno r = returns::ConfirmaRetorno(
                    db, p, dados[i % 2], [&etiquetas](const labels::TEtiqueta&) { ++etiquetas; });
                tempos.push_back(ms(Relogio::now() - t0));
                comandos += db.statementCount() - antes;
                if (r.situacao != returns::ResultadoRetorno::Situacao::Gravado) {
                    if (erros++ == 0)
                        primeiroErro = r.mensagem;
                }
            }
            std::printf("return confirmed (%.3f kg), %s: n=%d  statements %.1f  p50 %.2f ms  p95 %.2f ms  max %.2f ms  "
                        "labels %d\n",
                        peso, c.nome, rodadas, double(comandos) / double(rodadas), percentil(tempos, 50),
                        percentil(tempos, 95), percentil(tempos, 100), etiquetas);
        }
        if (erros)
            std::printf("errors %d, first: %s\n", erros, qPrintable(primeiroErro));
        return erros == 0 ? 0 : 1;
    } catch (const std::exception& x) {
        std::fprintf(stderr, "bench_retornos: %s\n", x.what());
        return 1;
    }
}
