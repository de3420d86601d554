#pragma once

#include "db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The figures of the deboning weighing report ("Resumo de Pesagem para Desossa") of one production
// order, read from the database and shaped for printing. No widgets: the report form and the
// tests read them alike.
namespace report {

// What the order list hands over: the chosen order and the list's date.
struct ParametrosRelatorio {
    QVariant codigoEmpresa;        // CODIGO_EMPRESA of the order
    QVariant ordemProducao;        // ID_ORDEM_PRODUCAO
    QDate dataDesossa;             // the list's date (DATA_DESOSSA)
    bool quebraQualidade = true;   // QUEBRA_QUALIDADE: break the figures down by carcass quality
};

// The page header's fields (the first row's).
struct CabecalhoRelatorio {
    QVariant ordemProducao;
    QString procedencia;
    QDate data;
    QString placa;
    QVariant quantidade;           // "Total Estimado"
    QString certificado;
};

struct Soma {
    qint64 pecas = 0;
    double peso = 0;
};

// The species, product and quality a row of either report is about (its bands' keys).
struct ChavesLinha {
    QVariant especie;              // ID_ESPECIE_GADO (null: recorded without a species)
    QString descricaoEspecie;
    QVariant codigoProduto;
    QString descricaoProduto;
    QVariant qualidade;            // ID_QUALIDADE_CARCACA; 0 without the break, null: none recorded
    QString descricaoQualidade;
};

// One detail of the analytic report: the weights of a species, product and (with the break) a
// quality, in the order they were weighed.
struct DetalheAnalitico : ChavesLinha {
    QVariant sequencialProduto;
    QList<double> pesos;
    qint64 SubTotalPeca = 0;       // number of weights
    double SubTotalPeso = 0;       // their sum
    // The species' and the product's totals (Q_SomaEspecie, Q_SomaProduto) and the product's mean
    // tare, the same in every detail of the group.
    Soma totalEspecie;
    Soma totalProduto;
    double taraMediaProduto = 0;
};

struct RelatorioAnalitico {
    CabecalhoRelatorio cabecalho;
    QList<DetalheAnalitico> detalhes; // ordered by species, product code and quality
    Soma totalGeral;                  // Q_SomaTotal
    bool Vazio() const { return detalhes.isEmpty(); }
};

// One row of the synthetic report: pieces and weight of a species, product and (with the break)
// quality.
struct LinhaSintetica : ChavesLinha {
    qint64 totalPecas = 0;
    double totalPeso = 0;
};

struct RelatorioSintetico {
    CabecalhoRelatorio cabecalho;
    QList<LinhaSintetica> linhas;     // ordered by species, product code and quality
    bool Vazio() const { return linhas.isEmpty(); }
};

// Reads the analytic report: the report rows (Q_Relatorio), each detail's weights (Q_Peso), the
// species' and products' totals (Q_SomaEspecie, Q_SomaProduto, each asked once per group) and the
// order's total (Q_SomaTotal). Empty when the order has no weighing or is not of that company and
// date.
RelatorioAnalitico CarregaAnalitico(const ParametrosRelatorio& p, db::Database& db);
// Reads the synthetic report (Q_RelatorioSintetico).
RelatorioSintetico CarregaSintetico(const ParametrosRelatorio& p, db::Database& db);

// The key of a group's value: equal values, NULL included, give equal keys.
QString ChaveGrupo(const QVariant& v);

} // namespace report
