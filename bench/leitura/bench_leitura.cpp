// Label reading benchmark on the real weighing screen (offscreen), against the private cluster, on
// a copy of the demo plant (template korva_demo: scripts/db.sh templates); needs socat.
//
//   eval "$(scripts/db.sh env)"; build/bench/leitura/bench_leitura [reads]
//
// The station's serial reader is one end of a socat pair of pseudo-terminals; the benchmark writes
// each code with its carriage return on the other end. Order 2001 (line "Industrializados") in the
// reader and scale mode, cold-break quarters on (a box may open the weighing alone): each read is a
// box of its own, from the pre-look-up of its stock row and order through the box validation to
// the weighing opened, before any confirmation. Figures: the time from the code's last byte written
// to the weighing opened (p50, p95), and the statements of one read (the demo company looks the
// order up by the box's raw material); then the same read without that look-up.
#include "support/LinhasDeTeste.h"
#include "support/PesagemDemo.h"
#include "support/ScratchDatabase.h"

#include "app/Exceptions.h"
#include "app/Sound.h"
#include "db/Database.h"
#include "reading/ServicoLeituraEtiqueta.h"
#include "ui/Dialogs.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/RegrasModos.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"
#include "comum/Medidas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace medidas;

constexpr int kPrimeiraCaixa = 710000;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "DESOSSA01");
    QApplication app(argc, argv);
    const int vezes = argc > 1 ? std::max(1, atoi(argv[1])) : 300;

    QTemporaryDir pasta;
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    try {
        linhas::ParSocat balanca(pasta.path(), QStringLiteral("com1"));
        linhas::ParSocat leitor(pasta.path(), QStringLiteral("com2"));
        if (!balanca.pronto() || !leitor.pronto()) {
            std::fprintf(stderr, "bench_leitura: socat did not make the pseudo-terminals\n");
            return 1;
        }
        linhas::MapaDeTeste mapa(pasta.path(), {{QStringLiteral("COM1"), balanca.a()}, {QStringLiteral("COM2"), leitor.a()}});
        linhas::Ponta ponta(leitor.b());

        testsupport::ScratchDatabase base(QStringLiteral("korva_demo"));
        base.adminExec(QStringLiteral("update korva_pcp.parametros set utiliza_quebra_frio_desossa = 1"));
        base.adminExec(testsupport::CriaCaixas(kPrimeiraCaixa, 2 * (vezes + 10)));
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
        weighing::ServicosPesagem servicos = weighing::ServicosPesagem::Padrao();
        servicos.leitura = std::make_shared<reading::ServicoLeituraEtiqueta>();
        tela->DefineServicos(servicos);
        F_PesagemDesossaDetalhe = tela.get();
        tela->show();
        tela->cxRadioGroup1->item(weighing::feLeitorBalanca)->click();
        tela->CheckBox1->setChecked(false);
        if (!dialogos.shown().isEmpty()) {
            std::fprintf(stderr, "bench_leitura: the screen is not ready: %s\n",
                         dialogos.texts().join(u'|').toUtf8().constData());
            return 1;
        }

        int caixa = kPrimeiraCaixa;
        const auto roda = [&] {
            Medida m;
            for (int i = 0; i < vezes + 10; ++i) {
                const QString numero = QString::number(caixa++).rightJustified(8, QLatin1Char('0')) + QStringLiteral("001");
                // the weighing of the previous read closed (F1), the screen waiting for a label
                tela->Pesando = false;
                const qsizetype dialogosAntes = dialogos.shown().size();
                const qsizetype excecoesAntes = excecoes.size();

                const quint64 antes = banco.statementCount();
                ponta.escreve(numero.toLatin1() + "\r");
                const auto t0 = Relogio::now();
                QDeadlineTimer limite(10000);
                while (!tela->Pesando && dialogos.shown().size() == dialogosAntes && !limite.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                const auto t1 = Relogio::now();

                QString erro;
                if (dialogos.shown().size() != dialogosAntes)
                    erro = dialogos.shown().last().text;
                else if (excecoes.size() != excecoesAntes)
                    erro = excecoes.last();
                else if (!tela->Pesando || tela->Sessao().etiqueta.id_lote_entrada != caixa - 1)
                    erro = QStringLiteral("the weighing did not open for ") + numero;
                if (!erro.isEmpty()) {
                    ++m.erros;
                    if (m.primeiroErro.isEmpty())
                        m.primeiroErro = erro;
                }
                if (i < 10)
                    continue; // warm-up
                m.tempos.push_back(ms(t1 - t0));
                m.instrucoes.push_back(banco.statementCount() - antes);
            }
            return m;
        };
        relata("own box, last byte to weighing opened:", roda());
        // the company does not look the order up by the box's raw material
        base.adminExec(QStringLiteral("update korva_pcp.parametros set localiza_materia_prima_desossa = 0"));
        lista->Q_Parametros.Close();
        lista->Q_Parametros.Open();
        relata("... without the raw-material order look-up:", roda());

        tela.reset();
        lista.reset();
        korva::app::SetExceptionHandler(nullptr);
        korva::app::Sound::SetSink(nullptr);
    } catch (const std::exception& x) {
        std::fprintf(stderr, "bench_leitura: %s\n", x.what());
        return 1;
    }
    return 0;
}
