// Weighing report benchmark, against the private cluster, on a copy of the demo plant (template
// korva_demo: scripts/db.sh templates), offscreen.
//
//   eval "$(scripts/db.sh env)"; build/bench/relatorio/bench_relatorio [weighings] [runs] [folder]
//
// The closed order 1004 gets `weighings` weighings (2,000 by default) of six products, two
// species and three qualities, some without species or quality. For the analytic and the
// synthetic report with the quality break, each run measures from the click of "&Visualiza" to
// the first page painted in the preview (the report read, laid out and rendered), the PDF written
// by the preview's "&PDF", and the whole PDF from the report's reading (read, laid out, every page
// written). Figures: median and maximum of the runs, pages and statements of a run. With a folder,
// the PDFs are left there to be looked at.
#include "support/ScratchDatabase.h"

#include "db/Database.h"
#include "db/Query.h"
#include "report/DadosRelatorioPesagem.h"
#include "report/U_PesagemDesossaImpressao.h"
#include "ui/Dialogs.h"
#include "ui/Report.h"
#include "ui/U_Preview.h"
#include "comum/Medidas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using medidas::ms;
using medidas::Relogio;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pesagens = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int vezes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    testsupport::ScratchDatabase base(QStringLiteral("korva_demo"));
    base.adminExec(QStringLiteral(
        "DELETE FROM korva_pec.pesagem_desossa WHERE id_ordem_producao = 1004;"
        "INSERT INTO korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso,"
        "  sequencial_produto, data_movimento, forma_entrada, id_especie_gado, id_qualidade_carcaca,"
        "  tara_gancheira, tara_carretilha)"
        " SELECT 900000 + n, 1004, n, round((15 + (n * 7919 % 45000) / 1000.0)::numeric, 3),"
        "        (ARRAY[1, 2, 3, 10, 11, 12])[1 + n % 6], date_trunc('day', sysdate()) + make_interval(secs => n * 9),"
        "        'M', CASE WHEN n % 97 = 0 THEN NULL ELSE 1 + (n / 7) % 2 END,"
        "        CASE WHEN n % 89 = 0 THEN NULL ELSE 1 + (n / 5) % 3 END,"
        "        CASE WHEN n % 2 = 0 THEN 2.5 ELSE 0 END, CASE WHEN n % 2 = 1 THEN 1.2 ELSE 0 END"
        "   FROM generate_series(1, %1) AS n").arg(pesagens));

    db::Database banco(db::kDataBase);
    banco.setConnectionString(base.conninfo(QStringLiteral("OPERADOR")));
    report::ParametrosRelatorio parametros{1.0, 1004.0, QDate(), true};
    {
        db::Query q(banco);
        q.setSQL(QStringLiteral("select data from korva_pcp.ordem_producao where id_ordem_producao = 1004"));
        q.Open();
        parametros.dataDesossa = q.Fields(0).AsDateTime().date();
    }
    QTemporaryDir temporaria;
    const QDir dir(argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporaria.path());

    std::printf("order of %d weighings, %d runs each (median / max)\n", pesagens, vezes);
    for (int tipo : {0, 1}) {
        std::vector<double> primeira, pdf;
        int paginas = 0;
        quint64 instrucoes = 0;
        for (int v = 0; v < vezes; ++v) {
            TF_PesagemDesossaImpressao form(nullptr, parametros);
            form.setItemIndex(tipo);
            const QString arquivo = dir.filePath(QStringLiteral("r%1-%2.pdf").arg(tipo).arg(v));
            ui::DialogScript script;
            Relogio::time_point inicio;
            script.answer([&](QDialog& d) {
                auto& preview = static_cast<TF_Preview&>(d);
                QApplication::processEvents();
                preview.ppViewer1->grab(); // the first page painted
                primeira.push_back(ms(Relogio::now() - inicio));
                paginas = preview.TotalPaginas();
                const auto t = Relogio::now();
                preview.ExportaPdf(arquivo);
                pdf.push_back(ms(Relogio::now() - t));
                return int(ui::mrOk);
            });
            const quint64 antes = banco.statementCount();
            inicio = Relogio::now();
            form.B_Visualiza->click();
            instrucoes = banco.statementCount() - antes;
            if (!QFileInfo::exists(arquivo)) {
                std::printf("no PDF written: %s\n", script.texts().join(u'|').toUtf8().constData());
                return 1;
            }
        }
        // the whole PDF from the click: the report read and laid out, every page written
        std::vector<double> inteiro;
        for (int v = 0; v < vezes; ++v) {
            TF_PesagemDesossaImpressao form(nullptr, parametros);
            form.setItemIndex(tipo);
            QPrinter impressora(QPrinter::HighResolution);
            impressora.setPageSize(QPageSize(QPageSize::A4));
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(dir.filePath(QStringLiteral("inteiro%1-%2.pdf").arg(tipo).arg(v)));
            const auto t = Relogio::now();
            auto relatorio = form.MontaRelatorio();
            ui::ImprimeRelatorio(*relatorio, impressora);
            inteiro.push_back(ms(Relogio::now() - t));
        }
        std::printf("%-10s pages %3d  statements %4llu  first preview page %7.1f / %7.1f ms  "
                    "PDF from the preview %7.1f / %7.1f ms  whole PDF (read, lay out, write) %7.1f / %7.1f ms\n",
                    tipo == 0 ? "analytic" : "synthetic", paginas, (unsigned long long)instrucoes,
                    mediana(primeira), *std::max_element(primeira.begin(), primeira.end()), mediana(pdf),
                    *std::max_element(pdf.begin(), pdf.end()), mediana(inteiro),
                    *std::max_element(inteiro.begin(), inteiro.end()));
    }
    return 0;
}
