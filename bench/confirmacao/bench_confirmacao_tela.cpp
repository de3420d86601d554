// Confirmation benchmark on the real weighing screen (offscreen), against the private cluster, on a
// copy of the demo plant (template korva_demo: scripts/db.sh templates).
//
//   eval "$(scripts/db.sh env)"; build/bench/confirmacao/bench_confirmacao_tela [confirmations]
//
// The order list and the weighing screen on order 2001 (line "Industrializados", product 2001, lot
// 201) in the manual mode. First, side by side, the one-piece confirmation on the order grown to
// 100, 2,000 and 20,000 weighings (weighings loaded by the administrator, without their stock
// movements): statements and time of a confirmation, and a full reading of the grid and totals
// beside it. Then, on the order as it stands, each confirmation reads a box of its own (as the label reading leaves
// the screen), types the weight and presses F5: B_ConfirmaClick from its first check to the reset
// for the next cut, with every check before the transaction, the recording, the refresh of the grid
// and totals. Figures: statements per confirmation and the time of a confirmation (p50, p95), for
// one piece and for five pieces; and, for comparison, the screen's refresh of its grid and totals
// alone (LimpaDados and AtualizaGrids), which grows with the weighings of the order. Then the line's
// label (layout 21, which order 2001 prints after each weighing) through the module's label service
// to a loopback network printer: the time from F5 to the printer's last byte and the statements the
// label adds to a one-piece confirmation; beside it, in the same run, the same label submitted as a
// RAW job to a private CUPS scheduler's queue (submit time, and submit to delivery).
#include "support/EscalonadorCups.h"
#include "support/ImpressoraRede.h"
#include "support/PesagemDemo.h"
#include "support/ScratchDatabase.h"

#include "app/Exceptions.h"
#include "app/Sound.h"
#include "db/Database.h"
#include "labels/Impressao.h"
#include "labels/LayoutExportacao.h"
#include "labels/PortaIni.h"
#include "labels/ServicoEtiquetas.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/RegrasModos.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"
#include "comum/Medidas.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace {

using namespace medidas;

constexpr int kPrimeiraCaixa = 700000;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "DESOSSA01");
    QApplication app(argc, argv);
    int vezes = argc > 1 ? std::max(1, atoi(argv[1])) : 300;

    try {
        testsupport::ScratchDatabase base(QStringLiteral("korva_demo"));
        // the station opens no port; the operator may type weights; one box per confirmation; an
        // order that never runs out
        base.adminExec(QStringLiteral(
            "update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1, tipo_leitor = 'L', porta_leitor = null; "
            "update korva_rh.funcionario set pesagem_desossa_manual = 1 where username = 'OPERADOR'; "
            "update korva_pcp.ordem_producao set quantidade = 1000000 where id_ordem_producao = 2001"));
        const std::vector<int> tamanhos{100, 2000, 20000};
        const int vezesPorTamanho = std::min(vezes, 200);
        base.adminExec(testsupport::CriaCaixas(kPrimeiraCaixa, 3 * (vezes + 10) + int(tamanhos.size()) * (vezesPorTamanho + 10)));
        base.adminExec(QStringLiteral("ANALYZE"));

        korva::app::Sound::SetSink([](const QString&) {});
        QStringList excecoes;
        korva::app::SetExceptionHandler(
            [&excecoes](QObject*, std::exception_ptr e) { excecoes << korva::app::ExceptionMessage(e); });
        ui::DialogScript dialogos; // no dialog is expected: any one is counted as an error

        db::Database banco(db::kDataBase);
        banco.setConnectionString(base.conninfo(QStringLiteral("OPERADOR")));
        auto lista = std::make_unique<TF_PesagemDesossa>();
        F_PesagemDesossa = lista.get();
        lista->show();
        const int linha = lista->DBLookupComboBox2->findText(QStringLiteral("Industrializados"));
        lista->DBLookupComboBox2->setCurrentIndex(linha);
        emit lista->DBLookupComboBox2->activated(linha);
        db::Query& ordens = lista->Q_PesagemDesossa;
        for (int r = 1; r <= ordens.RecordCount(); ++r) {
            ordens.setRecNo(r);
            if (ordens.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsInteger() == 2001) {
                lista->PosicionaOrdem(r);
                break;
            }
        }
        auto tela = std::make_unique<TF_PesagemDesossaDetalhe>();
        F_PesagemDesossaDetalhe = tela.get();
        tela->show();
        tela->cxRadioGroup1->item(weighing::feManual)->click();
        tela->Edit3->setText(QStringLiteral("2001"));
        tela->Edit3Exit(tela->Edit3);
        if (!dialogos.shown().isEmpty() || !tela->B_Confirma->isEnabled()) {
            std::fprintf(stderr, "bench_confirmacao_tela: the screen is not ready: %s\n",
                         dialogos.texts().join(u'|').toUtf8().constData());
            return 1;
        }

        int caixa = kPrimeiraCaixa;
        // fim: when the confirmation counts as done (none: when the click returns)
        const auto roda = [&](int pecas, std::function<std::optional<Relogio::time_point>()> fim = {}) {
            Medida m;
            for (int i = 0; i < vezes + 10; ++i) {
                // the box read, as the label reading leaves the screen
                const QString numero = QStringLiteral("%1").arg(caixa, 8, 10, QLatin1Char('0')) + QStringLiteral("001");
                tela->AbreLoteEntrada(numero);
                tela->Sessao().etiqueta.CodBarra = numero;
                tela->Sessao().etiqueta.id_lote_entrada = caixa++;
                tela->Edit2->setValue(10 + 0.001 * (i % 997));
                tela->nEdtQtdManual->setValue(pecas);
                const qsizetype dialogosAntes = dialogos.shown().size();
                const qsizetype excecoesAntes = excecoes.size();
                const double numeroAntes = tela->numero_carcaca;

                const quint64 antes = banco.statementCount();
                const auto t0 = Relogio::now();
                tela->B_ConfirmaClick(tela->B_Confirma);
                const auto t1 = Relogio::now();
                const std::optional<Relogio::time_point> tf = fim ? fim() : std::optional<Relogio::time_point>(t1);

                QString erro;
                if (dialogos.shown().size() != dialogosAntes)
                    erro = dialogos.shown().last().text;
                else if (excecoes.size() != excecoesAntes)
                    erro = excecoes.last();
                else if (tela->numero_carcaca != numeroAntes + pecas)
                    erro = QStringLiteral("nothing recorded");
                else if (!tf)
                    erro = QStringLiteral("no label at the printer");
                if (!erro.isEmpty()) {
                    ++m.erros;
                    if (m.primeiroErro.isEmpty())
                        m.primeiroErro = erro;
                }
                if (i < 10)
                    continue; // warm-up
                m.tempos.push_back(ms(tf.value_or(t1) - t0));
                m.instrucoes.push_back(banco.statementCount() - antes);
            }
            return m;
        };
        // The order grown to each size: a confirmation costs the same at every size.
        {
            struct Linha {
                int pesagens = 0;
                Medida confirmacao;
                Medida leitura;
            };
            std::vector<Linha> tabela;
            const int vezesAntes = vezes;
            vezes = vezesPorTamanho;
            for (int tamanho : tamanhos) {
                const int faltam = tamanho - tela->Q_Principal.RecordCount();
                if (faltam > 0)
                    base.adminExec(QStringLiteral(
                        "ALTER TABLE korva_pec.pesagem_desossa DISABLE TRIGGER USER; "
                        "INSERT INTO korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, "
                        "  sequencial_produto, data_movimento, forma_entrada, id_parametro_lote, usuario, nome_terminal) "
                        "SELECT nextval('korva_pec.sq_pesagem_desossa'), 2001, m.n + g, 10 + (g % 997) * 0.001, 10, sysdate(), "
                        "       'M', 3, 'OPERADOR', 'CARGA' "
                        "  FROM (SELECT coalesce(max(numero), 0) n FROM korva_pec.pesagem_desossa "
                        "         WHERE id_ordem_producao = 2001) m, generate_series(1, %1) g; "
                        "ALTER TABLE korva_pec.pesagem_desossa ENABLE TRIGGER USER; "
                        "ANALYZE korva_pec.pesagem_desossa").arg(faltam));
                // the order as the screen opens it
                tela->AtualizaGrids();
                tela->AtualizaNumeroCarcaca();
                Linha l;
                l.pesagens = tela->Q_Principal.RecordCount();
                l.confirmacao = roda(1);
                for (int i = 0; i < 20; ++i) {
                    const quint64 antes = banco.statementCount();
                    const auto t0 = Relogio::now();
                    tela->AtualizaGrids();
                    l.leitura.tempos.push_back(ms(Relogio::now() - t0));
                    l.leitura.instrucoes.push_back(banco.statementCount() - antes);
                }
                tabela.push_back(std::move(l));
            }
            vezes = vezesAntes;
            std::printf("one-piece confirmation by the order's size (n=%d each):\n", vezesPorTamanho);
            std::printf("%-12s %12s %10s %10s %10s %7s   %s\n", "weighings", "statements", "p50 ms", "p95 ms", "max ms",
                        "errors", "full reading of grid and totals: p50 / p95 ms");
            for (const Linha& l : tabela) {
                const auto [menor, maior] = std::minmax_element(l.confirmacao.instrucoes.begin(), l.confirmacao.instrucoes.end());
                std::printf("%-12d %5llu..%-5llu %10.2f %10.2f %10.2f %7d   %.2f / %.2f\n", l.pesagens,
                            (unsigned long long)*menor, (unsigned long long)*maior, percentil(l.confirmacao.tempos, 50),
                            percentil(l.confirmacao.tempos, 95),
                            *std::max_element(l.confirmacao.tempos.begin(), l.confirmacao.tempos.end()), l.confirmacao.erros,
                            percentil(l.leitura.tempos, 50), percentil(l.leitura.tempos, 95));
                if (!l.confirmacao.primeiroErro.isEmpty())
                    std::printf("  first error: %s\n", l.confirmacao.primeiroErro.toUtf8().constData());
            }
        }
        relata("screen, manual mode, 1 piece:", roda(1));
        relata("screen, manual mode, 5 pieces:", roda(5));
        // For comparison: the screen's full reading of its grid and totals (what every confirmation
        // did before they followed what it recorded), with the order's weighings so far.
        {
            Medida m;
            for (int i = 0; i < 100; ++i) {
                const quint64 antes = banco.statementCount();
                const auto t0 = Relogio::now();
                tela->LimpaDados();
                tela->AtualizaGrids();
                m.tempos.push_back(ms(Relogio::now() - t0));
                m.instrucoes.push_back(banco.statementCount() - antes);
            }
            char titulo[96];
            std::snprintf(titulo, sizeof titulo, "of which grid and totals (%d weighings):", tela->Q_Principal.RecordCount());
            relata(titulo, m);
        }

        // The line's label at a loopback network printer, from F5 to its last byte.
        QByteArray etiqueta;
        {
            testsupport::ImpressoraRede impressora;
            QTemporaryDir pasta;
            labels::GravaPortaImpressoraTela(tela->objectName(), impressora.endereco(), pasta.path());
            auto etiquetas = std::make_shared<labels::ServicoEtiquetas>(pasta.path());
            weighing::ServicosPesagem servicos = weighing::ServicosPesagem::Padrao();
            servicos.etiquetas = etiquetas;
            tela->DefineServicos(servicos);
            etiquetas->AbreImpressora(tela.get(), tela->objectName());
            int impressas = 0;
            relata("screen, 1 piece, F5 to the label's last byte:", roda(1, [&]() -> std::optional<Relogio::time_point> {
                       if (!impressora.esperaConexoes(++impressas, 5000))
                           return std::nullopt;
                       return impressora.ultimaChegada();
                   }));
            etiqueta = impressora.conexoes().value(0);
            tela->DefineServicos(weighing::ServicosPesagem::Padrao());
        }
        // The same label as a RAW job of a private CUPS scheduler's queue (the GENERIC port).
        {
            testsupport::EscalonadorCups cups;
            testsupport::ImpressoraRede fila;
            if (!cups.pronto() || !cups.adicionaFilaRaw(QStringLiteral("GenericBench"), fila.porta())) {
                std::printf("CUPS RAW submit: no scheduler (%s)\n", cups.erro().toUtf8().constData());
            } else {
                Medida envio, entrega;
                const QString texto = QString::fromUtf8(etiqueta);
                for (int i = 0; i < std::min(vezes, 100) + 5; ++i) {
                    const auto t0 = Relogio::now();
                    try {
                        labels::ImprimeSpoolRaw(QStringLiteral("Generic"), texto, QStringLiteral("GENERIC"));
                    } catch (const std::exception& x) {
                        ++envio.erros;
                        if (envio.primeiroErro.isEmpty())
                            envio.primeiroErro = QString::fromUtf8(x.what());
                        continue;
                    }
                    const auto t1 = Relogio::now();
                    const bool chegou = fila.esperaConexoes(i + 1 - envio.erros, 15000);
                    if (i < 5)
                        continue;
                    envio.tempos.push_back(ms(t1 - t0));
                    if (chegou)
                        entrega.tempos.push_back(ms(fila.ultimaChegada() - t0));
                    else
                        ++entrega.erros;
                }
                relata("same label, CUPS RAW submit:", envio);
                relata("same label, CUPS submit to delivery:", entrega);
            }
        }

        tela.reset();
        lista.reset();
        korva::app::SetExceptionHandler(nullptr);
        korva::app::Sound::SetSink(nullptr);
    } catch (const std::exception& x) {
        std::fprintf(stderr, "bench_confirmacao_tela: %s\n", x.what());
        return 1;
    }
    return 0;
}
