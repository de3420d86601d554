// Whole-pallet benchmark against the private cluster, on a copy of the demo plant (template
// korva_demo: scripts/db.sh templates).
//
//   eval "$(scripts/db.sh env)"; build/bench/pallets/bench_pallets [rounds]
//
// As the demo station's operator, order 2001 in "Leitor e Balança":
// 1. a Tendal pallet of 30 boxes of 20 kg weighed at 595 kg: every box validated again, its share
//    recorded, the pallet dismantled, one commit (ConfirmaPalletTendal);
// 2. the server's merge of the 20 boxes of a group (pkg_agrupamento_lote.mescla_caixas, one call)
//    into the weighed box and the remainder, in a transaction of its own;
// 3. a grouped-by-lot confirmation whose weight needs all 20 boxes (the merge, the new box
//    validated and recorded, one commit).
// Each with durable and relaxed commits side by side: time (p50, p95, max) and statements.
#include "comum/Medidas.h"

#include "support/PalletDemo.h"
#include "support/ScratchDatabase.h"

#include "pallets/ConfirmacaoPallet.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <vector>

using medidas::ms;
using medidas::percentil;
using medidas::Relogio;

namespace {

constexpr int kCaixasTendal = 30;
constexpr int kCaixasGrupo = 20;

// A series with the statements of all its runs together.
struct Serie {
    std::vector<double> tempos;
    quint64 instrucoes = 0;
    int erros = 0;
    QString primeiroErro;
};

void relata(const char* titulo, const char* commits, const Serie& m)
{
    std::printf("%-40s %s: n=%zu  statements %.1f  p50 %.2f ms  p95 %.2f ms  max %.2f ms  errors %d\n", titulo, commits,
                m.tempos.size(), m.tempos.empty() ? 0.0 : double(m.instrucoes) / double(m.tempos.size()),
                percentil(m.tempos, 50), percentil(m.tempos, 95), percentil(m.tempos, 100), m.erros);
    if (!m.primeiroErro.isEmpty())
        std::printf("  first error: %s\n", qPrintable(m.primeiroErro));
}

QString texto(const pallets::ResultadoPallet& r)
{
    if (r.recusaCaixa)
        return r.recusaCaixa->mensagem;
    if (r.recusa)
        return r.recusa->mensagem;
    return r.erro;
}

// `vezes` runs of `uma` (which answers an error's text, empty when it went well), timed.
Serie mede(db::Database& db, int vezes, const std::function<QString(int)>& uma)
{
    Serie m;
    for (int i = 0; i < vezes; ++i) {
        const quint64 antes = db.statementCount();
        const auto t0 = Relogio::now();
        const QString erro = uma(i);
        m.tempos.push_back(ms(Relogio::now() - t0));
        m.instrucoes += db.statementCount() - antes;
        if (!erro.isEmpty() && m.erros++ == 0)
            m.primeiroErro = erro;
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int vezes = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    try {
        testsupport::ScratchDatabase base(QStringLiteral("korva_demo"));
        // per commit mode and round: a Tendal pallet, a group to merge, a group to confirm
        const auto idTendal = [](int modo, int i) { return 7000000 + (modo * 1000 + i) * 100; };
        const auto idMescla = [](int modo, int i) { return 8000000 + (modo * 1000 + i) * 100; };
        const auto idGrupo = [](int modo, int i) { return 9000000 + (modo * 1000 + i) * 100; };
        const std::vector<QString> tendal(kCaixasTendal, QStringLiteral("20"));
        const std::vector<QString> grupo(kCaixasGrupo, QStringLiteral("12.5"));
        for (int modo = 0; modo < 2; ++modo)
            for (int i = 0; i < vezes; ++i) {
                base.adminExec(testsupport::CaixasDePallet(idTendal(modo, i), 9600000 + modo * 1000 + i, tendal));
                base.adminExec(testsupport::CaixasDePallet(idMescla(modo, i), 0, grupo, 104));
                base.adminExec(testsupport::CaixasDePallet(idGrupo(modo, i), 0, grupo, 104));
            }
        base.adminExec(QStringLiteral("ANALYZE"));

        int modo = 0;
        for (const medidas::Commits& c : medidas::DuraveisERelaxados(base.conninfo(QStringLiteral("OPERADOR")))) {
            db::Database db(db::kDataBase);
            db.setConnectionString(c.conninfo);
            db.executeScript(QStringLiteral("select pkg_korva.set_empresa(1)"));
            QDate hoje;
            {
                db::Query q(db);
                q.setSQL(QStringLiteral("select to_char(sysdate(), 'YYYY-MM-DD')"));
                q.Open();
                hoje = QDate::fromString(q.Fields(0).AsString(), Qt::ISODate);
            }
            const pallets::EntradaPallet entrada = testsupport::EntradaPalletDemo(hoje);

            relata("Tendal pallet of 30 boxes:", c.nome, mede(db, vezes, [&](int i) {
                       const std::vector<double> pesos(kCaixasTendal, 20.0);
                       const pallets::ResultadoPallet r = pallets::ConfirmaPalletTendal(
                           db, testsupport::ListaPallet(idTendal(modo, i), 9600000 + modo * 1000 + i, pesos), 595, entrada);
                       return r.situacao == pallets::ResultadoPallet::Situacao::Gravado ? QString() : texto(r);
                   }));
            relata("server merge of 20 boxes:", c.nome, mede(db, vezes, [&](int i) {
                       QStringList ids;
                       for (int k = 0; k < kCaixasGrupo; ++k)
                           ids << QString::number(idMescla(modo, i) + k);
                       db::Query q(db);
                       q.setSQL(QStringLiteral("SELECT pkg_agrupamento_lote.mescla_caixas(:CAIXAS, :ID_NOVO, :NOVO_PESO)"));
                       q.ParamByName(QStringLiteral("CAIXAS")).setString(QLatin1Char('{') + ids.join(u',') + QLatin1Char('}'));
                       q.ParamByName(QStringLiteral("ID_NOVO")).setFloat(990000000 + modo * 1000 + i);
                       q.ParamByName(QStringLiteral("NOVO_PESO")).setFloat(245);
                       try {
                           db::UnitOfWork t(db);
                           q.Open();
                           t.commit();
                       } catch (const std::exception& x) {
                           return QString::fromUtf8(x.what());
                       }
                       return QString();
                   }));
            relata("grouped weighing over 20 boxes:", c.nome, mede(db, vezes, [&](int i) {
                       const std::vector<double> pesos(kCaixasGrupo, 12.5);
                       const pallets::ResultadoPallet r = pallets::ConfirmaPalletAgrupadoPorLote(
                           db, testsupport::ListaPallet(idGrupo(modo, i), 0, pesos), 245, QStringLiteral("OP"), entrada);
                       return r.situacao == pallets::ResultadoPallet::Situacao::Gravado ? QString() : texto(r);
                   }));
            ++modo;
        }
        return 0;
    } catch (const std::exception& x) {
        std::fprintf(stderr, "bench_pallets: %s\n", x.what());
        return 1;
    }
}
