// Label benchmark, against the private cluster (a copy of the demo plant) and a private CUPS
// scheduler:
//
//   eval "$(scripts/db.sh env)"; build/bench/etiquetas/bench_etiquetas [labels]
//
// 1. ZPL filling of layout 10 (203 dpi) for one box: the template's markers filled from the row
//    the layout's SQL returned, per label (p50, p99, max).
// 2. A label sent to a loopback network printer (EnviaImpressora to "127.0.0.1:port"): from the
//    call to the printer's acknowledgement of the last byte (p50, p95, max).
// 3. The same label as a RAW job to a CUPS queue (EnviaImpressora to GENERIC): the submit, until
//    the scheduler accepted the job (p50, p95, max).
// 4. The label generation thread: from TGeraEtiquetaTesteira::CriarEtq for one label of layout 10
//    (as the return screen asks for it, without a confirmation panel) to the loopback printer's
//    acknowledgement of the last byte, the worker's own connection included (p50, p95, max); beside
//    it the same layout printed with ImprimeLayout on the screen's connection.
#include "labels/EtiquetaZPL.h"
#include "labels/Impressao.h"
#include "labels/U_GeraEtiquetaProducao.h"

#include "support/EscalonadorCups.h"
#include "support/ImpressoraRede.h"
#include "support/ScratchDatabase.h"
#include "comum/Medidas.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using medidas::ms;
using medidas::percentil;
using medidas::Relogio;

void relata(const char* nome, const std::vector<double>& v, double p)
{
    std::printf("%-44s n=%-6zu p50 %.4f ms  p%.0f %.4f ms  max %.4f ms\n", nome, v.size(), percentil(v, 50), p,
                percentil(v, p), v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(10, atoi(argv[1])) : 10000;

    testsupport::ScratchDatabase base(QStringLiteral("korva_demo"));
    db::Database banco(db::kDataBase);
    banco.setConnectionString(base.conninfo());
    banco.executeScript(QStringLiteral("select pkg_korva.set_empresa(1)"));

    // the template and the row, as ImprimeLayout gets them
    db::Query layout(banco);
    layout.setSQL(QStringLiteral("select sql, layout_etiqueta from korva_ven.layout_exp where id_layout_exp = 10"));
    layout.Open();
    const QString modelo = layout.Fields(1).AsString();
    db::Query dados(banco);
    dados.setSQL(layout.Fields(0).AsString());
    dados.ParamByName(QStringLiteral("ID_LOTE_ENTRADA")).setFloat(500001);
    dados.Open();
    const labels::FormatoValores formato;
    QStringList colunas;
    for (int c = 0; c < dados.FieldCount(); ++c)
        colunas << dados.Fields(c).FieldName();

    std::vector<double> preenche;
    QString etiqueta;
    for (int i = 0; i < n; ++i) {
        const auto t0 = Relogio::now();
        QStringList valores;
        for (int c = 0; c < dados.FieldCount(); ++c)
            valores << labels::TextoDoValor(dados.Fields(c).AsVariant(), formato);
        etiqueta = labels::PreencheEtiqueta(modelo, colunas, valores);
        preenche.push_back(ms(Relogio::now() - t0));
    }
    relata("ZPL filling of layout 10, per label", preenche, 99);

    const int envios = std::min(n, 200);
    testsupport::ImpressoraRede impressora;
    std::vector<double> rede;
    for (int i = 0; i < envios; ++i) {
        const auto t0 = Relogio::now();
        labels::EnviaImpressora(etiqueta, impressora.endereco());
        rede.push_back(ms(Relogio::now() - t0));
    }
    relata("label to a loopback network printer", rede, 95);

    // the label thread, start to the printer's last byte
    testsupport::ImpressoraRede linha;
    labels::TEtiqueta etq;
    etq.imprimeTesteira = true;
    etq.qtdEtiquetas = 1;
    etq.idLoteEntrada = 500001;
    etq.numeroCaixa = QStringLiteral("00052001001");
    etq.portaImpressora = linha.endereco();
    etq.idLayoutImpressao = 10;
    etq.idIdioma = 1;
    etq.codigoEmpresa = 1;
    std::vector<double> thread;
    for (int i = 0; i < envios; ++i) {
        const auto t0 = Relogio::now();
        TGeraEtiquetaTesteira::CriarEtq(etq, false);
        if (!linha.esperaConexoes(i + 1, 10000)) {
            std::fprintf(stderr, "label %d did not reach the printer\n", i + 1);
            return 1;
        }
        thread.push_back(ms(Relogio::now() - t0));
        TGeraEtiquetaTesteira::EsperaTodas(10000);
    }
    relata("label thread: start to the printer's last byte", thread, 95);
    std::vector<double> direto;
    labels::TParametrosEtiquetaList lista;
    lista.Add(QStringLiteral("ID_LOTE_ENTRADA"), 500001.0, labels::ftFloat);
    for (int i = 0; i < envios; ++i) {
        const auto t0 = Relogio::now();
        lista.ImprimeLayout(banco, linha.endereco(), {}, {}, 10);
        direto.push_back(ms(Relogio::now() - t0));
    }
    relata("same layout, ImprimeLayout on the screen's connection", direto, 95);

    testsupport::EscalonadorCups cups;
    testsupport::ImpressoraRede fila;
    if (!cups.pronto() || !cups.adicionaFilaRaw(QStringLiteral("Zebra_Generic_Bench"), fila.porta())) {
        std::fprintf(stderr, "CUPS: %s\n", qPrintable(cups.erro()));
        return 1;
    }
    std::vector<double> spool;
    for (int i = 0; i < envios; ++i) {
        const auto t0 = Relogio::now();
        labels::EnviaImpressora(etiqueta, QStringLiteral("GENERIC"));
        spool.push_back(ms(Relogio::now() - t0));
    }
    relata("RAW job submitted to CUPS (GENERIC)", spool, 95);
    const bool entregues = fila.esperaConexoes(envios, 60000);
    std::printf("CUPS delivered %lld of %d jobs to the printer\n", qlonglong(fila.conexoes().size()), envios);
    return entregues ? 0 : 1;
}
