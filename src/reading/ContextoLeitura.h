#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

// What a label read looks at on the weighing screen, as plain values: the entry mode and the
// reader, the order list's line, date and parameters, the order-list row, the selected order line
// and the product field. The screen fills it before each read.
namespace reading {

struct ContextoLeitura {
    // ---- the screen ----
    int modo = 2;                   // entry mode (0 scale, 1 manual, 2 reader, 3 reader and scale)
    int versaoControleEstoque = 1;
    bool leituraManual = false;     // "F12 - Manual ": labels typed by hand or by a wedge reader
    bool pesagemManual = false;     // ChkPesagemManual
    QString tipoLeitor;             // "S" serial reader, "L" keyboard-wedge reader
    bool lendo_gancheira = false;   // a hook rack's labels are being read
    bool vLendoPallet = false;      // a pallet's labels are being read
    bool validandoPallet = false;   // a pallet is being validated: no order is selected
    bool erroUSB = false;
    QString produto;                // the product field (Edit3)
    bool processoEtiqueta = true;   // traceability labels are weighed as such (else they stand for
                                    // the stock boxes they were quartered into)
    bool gancheira = false;         // cbGancheira: a hook rack is used
    int pecasGancheira = 0;         // SpinGancheira: pieces on the hook
    QString vFormaMovimentacao;     // the product's movement form

    // ---- the order list: line, day, station, parameters ----
    double codigo_empresa = 0;
    double id_linha_producao = 0;
    QDateTime data_desossa;         // the deboning day (midnight)
    QString nomeTerminal;
    int bloqueiaMateriaPrimaVencida = 0;   // the line's BLOQUEIA_MATERIA_PRIMA_VENCIDA
    int controlaProducaoTerminal = 0;
    int localizaMateriaPrimaDesossa = 0;
    int reclasProdutosEntrDesossa = 0;
    int utilizaQuebraFrioDesossa = 0;
    QVariant pecasMaximaGancheira;         // null: no limit

    // ---- the order-list row (the order chosen on the list) ----
    double id_tabela_pcp = 0;
    double id_ordem_producao_lista = 0;    // its id_ordem_producao (the raw-material lot)
    QString operacao;
    QVariant data_abate;
    int lote_abate_etiqueta = 0;
    QString situacao;                      // SITUACAO: "A" when its raw-material lot is closed
    int utiliza_rendimento = 0;            // the installation's yield control

    // ---- the selected order line (the screen's order combo) ----
    double id_ordem_producao = 0;
    double id_tabela_pcp_ordem = 0;
    QString codigo_produto_ordem;
    double sequencial_produto_ordem = 0;
    double id_recepcao_produto_ordem = 0;
    double id_recepcao_item_rastreado = 0;
    int ignoraLeituraEtiqueta = 0;         // IGNORA_LEITURA_ETIQUETA: label reading switched off

    // ---- the company's returns store (opened with the screen) ----
    double almoxarifadoDevolucao = 0;
    QString descricaoAlmoxarifadoDevolucao;
    int devolucao = 0;

    // ---- asked only when needed ----
    QDate hoje;                                   // the server's date
    std::function<bool()> exigeDataAbateDestino;  // whether slaughter dates must agree

    // The reader rule: a keyboard-wedge reader typing labels in the reader modes.
    bool leitorTeclado() const { return leituraManual && (modo == 2 || modo == 3) && tipoLeitor == u"L"; }
};

} // namespace reading
