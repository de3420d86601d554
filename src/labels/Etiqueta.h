#pragma once

#include "db/Query.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// The label record handed to the label generation thread (TGeraEtiquetaTesteira): what to print,
// with which values, and what to do around it. The caller fills a copy and starts the thread with
// it; the thread keeps its own copy.
//
// The caller's controls and queries are reached only on the user-interface thread: the worker
// hands every use of them to it and waits. Any of them may be left empty.
//
// Fields marked "optional step" belong to bookkeeping that no caller of this module asks for
// (validation of the head label, stock-entry generation, shelf assignment, slaughter-lot
// quantities, reprocessing); the thread leaves them without effect. Fields marked "carried" are
// kept for the caller and not read by the thread.
namespace labels {

// A slaughter lot and a number of pieces (optional step).
struct TLoteAbate {
    QVariant idLoteAbate;
    QVariant quantidadePeca;
};

struct TEtiqueta {
    // ---- the caller's screen (user-interface thread only) ----
    QPointer<QObject> BarraProgressao;      // QProgressBar: maximum = labels, +1 per label
    QPointer<QObject> BarraStatus;          // QStatusBar: "Etiquetas : 1 de n", "Etiquetas Impressas: i de n"
    db::Query* Q_Rastreabilidade = nullptr; // re-opened after each label
    db::Query* Q_Resumo = nullptr;
    db::Query* Q_BuscaPallet = nullptr;
    db::Query* Q_SaldoProducao = nullptr;   // re-opened on the row of the same CODIGO_PRODUTO
    QPointer<QObject> pnlConfirmaPesagem;   // QWidget shown for 800 ms after each good label
    QPointer<QObject> TimerConfirmaPesagem; // carried

    int iteracaoEtiquetas = 0;              // the label being made (1-based)

    // ---- what the run does ----
    bool geraLoteEntrada = false;           // optional step
    bool geraProducaoAutomatica = false;    // optional step
    bool validaTesteira = false;            // optional step
    bool seta2ViaImpressa = false;          // a second copy: marks the box and logs the copy
    QVariant idMotivoSegundaVia;            // its reason (KORVA_PCP.MOTIVO_SEGUNDA_VIA)
    bool validaPcPrdRastreabilidade = false; // optional step
    bool atualizaPrateleira = false;        // optional step
    bool usaSpoolImpressora = false;        // print files through the spooler (no label lock)
    bool imprimeTesteira = false;           // print the label at all
    bool utilizaRendimento = false;         // optional step
    bool OrdemProducaoGenerica = false;     // optional step
    bool retornoValidacaoTesteira = false;  // result: valid and, when printing was asked, printed
    int qtdEtiquetas = 1;                   // labels to make; 0 or less counts as 1

    bool validaQtdMinima = false;           // optional step (limits of the head label)
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    bool ImprimePallet = false;             // carried
    double PreEtiquetaID = 0;               // optional step
    double PreEtiquetaQtdePecas = 0;        // optional step
    QString PreEtiquetasLeitura;            // optional step
    QVariant idLoteEntradaGerado;           // stock entry of the optional step
    QString origemProcessoLinha;            // optional step
    QString operacaoProcessoTela;           // optional step

    // ---- label values (parameters of the layouts) ----
    double sequencialProduto = 0;           // SEQUENCIAL_PRODUTO
    QString codigoProduto;                  // CODIGO_PRODUTO
    QString unidadeMedidaProduto;           // carried
    QString tipoPrateleira;                 // optional step
    QString portaImpressora;                // the printer port (PRN, LPT1, COM1, host:port, GENERIC, ...)
    int qtdPC = 0;                          // QUANTIDADE
    bool validaTara = false;                // optional step
    double tara = 0;
    double taraEmbalagem = 0;               // TARA_EMBALAGEM
    double taraCaixa = 0;                   // TARA_CAIXA
    bool validaPeso = false;                // optional step
    double pesoLiquido = 0;                 // PESO, PESO_LIQUIDO
    double pesoBruto = 0;                   // PESO_BRUTO
    QDateTime dataProducao;                 // DATA_PRODUCAO, DATA
    QDateTime dataImpressa;                 // DATA_IMPRESSA
    bool validarDataValidade = false;       // optional step
    QDateTime dataValidade;                 // DATA_VALIDADE
    QVariant dataAbate;                     // DATA_ABATE
    QVariant dataCongelamento;
    QVariant sexo;
    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;                // optional step
    int reclassificacao = 0;
    double tipoMovimento = 0;               // optional step
    QString especieMovimento;               // optional step
    QString numeroCaixa;                    // box number; "ISENTO" (any case): none
    QString codigoSif;                      // carried
    double numeroLote = 0;                  // NUMERO_LOTE
    double idParametroLote = 0;
    QVariant idLocalProducao;               // optional step
    QVariant tipoEmbalagem;                 // optional step
    QVariant idOrdemVenda;                  // optional step
    QVariant idTabelaPcp;                   // ID_TABELA_PCP (new-kind layouts)
    QVariant idItemTabelaPcp;               // ID_ITEM_TABELA_PCP (new-kind layouts)
    QVariant idLoteAnteriorRep;             // optional step
    QString cracha;                         // CRACHA; the slaughter record marked printed
    QVariant idCarcacaPesagem;              // ID_CARCACA_PESAGEM
    QVariant idLoteEntrada;                 // ID_LOTE_ENTRADA; the box of a second copy
    int banda = 0;                          // BANDA
    double idLinhaProducao = 0;             // production line: factory code and company of new box numbers
    QVariant codigoEmpresa;                 // company when no line is given
    bool validaIdiomaProduto = false;       // optional step
    QVariant idIdioma;                      // ID_IDIOMA
    double idLayoutImpressao = 0;           // primary layout (KORVA_VEN.LAYOUT_EXP)
    double idLayoutImpressaoSecundaria = 0; // secondary layout, 0 = none
    bool imprimeCodigoFabricaCodBar = false; // carried
    QString codigoFabricaCodBar;            // CODIGO_FABRICA; suffix of new box numbers
    QString sqlFixaImpressao;               // a data command in place of the layout's own
    QVariant codigoCliente;                 // CLIENTE
    QVariant codigoProdutoSimilar;          // PRODUTO_SIMILAR
    QVariant sequencialProdutoSimilar;      // SEQUENCIAL_PRODUTO_SIMILAR
    QVariant idPallet;                      // ID_PALLET
    QVariant idGancheira;                   // ID_GANCHEIRA
    short atualizaLoteAbate = 0;            // optional step
    QString nomeTerminal;                   // workstation of the second-copy row
    QList<TLoteAbate> listaLoteAbate;       // optional step
    double pesoPadraoReal = 0;              // optional step
    bool utilizaProcessoProducao = false;   // optional step
    double idProcesso = 0;                  // optional step
    QString agruparProcesso;                // optional step
    double qtdeVara = 0;                    // optional step
    double idRecipienteIndustrial = 0;      // optional step
    double taraTotalVara = 0;               // optional step
    double pesoRecipiente = 0;              // optional step
    db::Query* Q_EtiquetaInterna = nullptr; // optional step
    QString rastreabilidade;                // RASTREABILIDADE (new-kind layouts)
    db::Query* Q_ParametrosAdicionais = nullptr; // internal labels (not used by this module)
    bool etiquetaInterna = false;           // internal-label mode (not used by this module)
    bool atualizarQuantidadeEtiquetasInternasImpressas = false; // optional step
    QString dataBaseName;                   // the database whose settings the thread copies; empty: "data_base"
    bool setaImpressaoClassificacaoFinalRastreabilidade = false; // mark the slaughter record printed
    QString codigoBarrasEtiquetaInterna;    // internal labels (not used by this module)
    QVariant idRecepcaoOrigem;              // optional step
    QVariant idRastreioOrigem;              // optional step
    bool etiquetaRetornoMateriaPrima = false; // optional step
    double pesoRetornoMateriaPrima = 0;     // optional step
    double qtdeEtiquetaRetorno = 0;         // optional step
};

} // namespace labels
