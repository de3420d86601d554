#pragma once

#include "CodigoEtiqueta.h"
#include "ContextoLeitura.h"
#include "RecusaLeitura.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <utility>

namespace db {
class Database;
class Sql;
}

// Own stock labels: the stock row a label names, the checks every stock label passes (tracing,
// returns, expiry, block, returns store), the choice of validation, and the validation of a box
// label (ValidaEtiquetaCaixa), which fills the weighing from the box and says whether the weighing
// opens or is confirmed. Nothing here writes but the automatic dismantling of a pallet.
namespace reading {

// Q_LoteEntrada: the box read, one stock row of the company by its number (codigo_empresa,
// numero_caixa), not cancelled, not shipped, not tied to a shipment, newest first.
extern const db::Sql Q_LoteEntrada;
// Q_ParametoCodigoBarras: the items of the barcode layout of a code length (campo_chave), of one
// column or, with an empty one, of all (coluna_relacionada).
extern const db::Sql Q_ParametoCodigoBarras;

// A stock row as the screen's Q_LoteEntrada reads it (the columns the reading looks at).
struct CaixaEstoque {
    double id_lote_entrada = 0;
    QString numero_caixa;
    double sequencial_produto = 0;
    QString codigo_produto;
    QString desc_produto;
    double peso = 0;
    double quantidade = 0;
    QDateTime data_validade;
    QDateTime data_abate;
    int bloqueado = 0;
    double codigo_almoxarifado = 0;
    double id_endereco_almoxarifado = 0;
    QVariant id_item_tabela_pcp;
    QVariant id_item_recepcao_produto;
    QVariant id_quarteio;
    int desmontar_automatico = 0;
    QVariant id_pallet;
    double id_recepcao_produto = 0;
    double id_rastreio_origem = 0;
    QString forma_movimentacao;
    QString movimentacao_producao;
    QString especie_movimento;
    int liberado = 0;
    QVariant codigo_sif;
    int apuracao_quantidade_expedida = 0;
    QString tipo_classificacao;
    int produto_composto = 0;
};

// What one read asks of the database more than once: the box number a code's layout cuts out
// (the layout of its length and whether the company prints its factory code) and the stock row of a
// box number. Kept for one read; the rows go whenever the read writes to stock (a pallet dismantled,
// a box weighed).
struct MemoLeitura {
    std::map<std::pair<QString, double>, std::optional<CaixaEstoque>> caixas; // (number, company)
    std::map<std::pair<QString, double>, CorteCaixa> cortes;                  // (code, company)
    void esqueceCaixas() { caixas.clear(); }
};

// The newest stock row of the company with this box number, not cancelled, not shipped, not tied
// to a shipment; none for an empty number. With a memo, a number already read in this read is not
// read again.
std::optional<CaixaEstoque> LeCaixaEstoque(db::Database& db, const QString& numeroCaixa, double codigoEmpresa,
                                           MemoLeitura* memo = nullptr);

// LocalizaParametros: the layout item of a column for the codes of a length.
ItemLayout LocalizaParametros(db::Database& db, const QString& colunaRelacionada, int campoChave);
// Whether the company's box numbers carry the factory code.
bool ImprimeEmpresa(db::Database& db, double codigoEmpresa);
// The box number of a label by the layout of its length (with the factory code when printed).
CorteCaixa CorteDaEtiqueta(db::Database& db, const QString& codigo, double codigoEmpresa, MemoLeitura* memo = nullptr);

// Checks of the intake on a stock row (each an intake rejection):
//  - a product that moves by label in production ("S" / "M") cannot be read;
//  - a box from a return still open;
//  - the tracing of the order against the box's.
std::optional<RecusaLeitura> VerificaMovimentacaoEtiqueta(const CaixaEstoque& caixa);
std::optional<RecusaLeitura> VerificaOrigemEtiqueta(const CaixaEstoque& caixa, const ContextoLeitura& ctx);

// Expiry (with the line's blocking of expired raw material) and the block of production. The block
// message comes from the box's block history when there is one.
std::optional<RecusaLeitura> VerificaValidadeBloqueio(db::Database& db, const CaixaEstoque& caixa,
                                                      const ContextoLeitura& ctx, bool rejeitaLeitura);

// The inspection number (SIF) of the selected order against the box's: an error refusal when both
// are set and differ.
std::optional<RecusaLeitura> VerificaSifOrdem(db::Database& db, const ContextoLeitura& ctx,
                                              const std::optional<CaixaEstoque>& caixa);

// The kind of the tracked reception a stock row came from; empty when it came from none.
QString TipoRecepcao(db::Database& db, double idLoteEntrada);

// The stock-wide checks of a stock label, before its validation.
struct EtiquetaEstoque {
    CorteCaixa corte;
    std::optional<CaixaEstoque> caixa;
    std::optional<RecusaLeitura> recusa;
    bool desmontouPallet = false;
    Validacao validacao = Validacao::Caixa;
};

// The general branch of a stock label: the box by the layout, no stock in the reader modes unless
// the order's product is quartered automatically, expiry, block, returns store, the automatic
// dismantling of the box's pallet, the product of a version-1 box against the product field, and
// the validation the code goes to.
EtiquetaEstoque VerificaEtiquetaEstoque(db::Database& db, const ContextoLeitura& ctx, const QString& codigo,
                                        bool quarteioAutomatico, MemoLeitura* memo = nullptr);

// DesmontaPallet: the pallet taken apart by the server, its boxes released.
void DesmontaPallet(db::Database& db, double idPallet);

// What the weighing screen does after a box validation.
enum class AcaoLeitura {
    Nenhuma,
    AbrePesagem, // reader and scale: the weighing opens ("F1-&Abrir") and the scale's weight records it
    Confirma,    // other modes: the confirmation runs with the weight filled
};

struct CaixaValidada {
    std::optional<RecusaLeitura> recusa;
    bool erro() const { return recusa && recusa->erro; }

    QString numero_caixa;
    std::optional<CaixaEstoque> caixa;
    int tipo_peca = 0;
    double id_lote_entrada = 0;
    double id_endereco_almoxarifado = 0;
    double id_carcaca_pesagem = 0;
    double banda = 0;
    double sobraProducao = 0;
    double id_registro_abate = 0;
    double minimoMesesCronologia = 0;
    double maximoMesesCronologia = 0;

    std::optional<QString> produto;        // into the product field
    QString descricaoProduto;              // the product's description
    std::optional<double> peso;            // into the weight field
    std::optional<int> pecasGancheira;     // pieces on the hook rack (the rack switched on above 1)
    struct Carcaca {
        QVariant id_especie, id_tipificacao, id_qualidade; // the lookups, set and locked
    };
    std::optional<Carcaca> carcaca;
    int v_apuracao_quantidade_expedida = 0;
    QString v_tipo_classificacao;
    QString v_tipo_recepcao;
    bool LeuProdutoCompostoBalanca = false;
    bool aplicaFlagsOrdem = false;         // the order product's label and weighing flags apply
    AcaoLeitura acao = AcaoLeitura::Nenhuma;
};

// ValidaEtiquetaCaixa on a code (trimmed or not).
CaixaValidada ValidaEtiquetaCaixa(db::Database& db, const ContextoLeitura& ctx, const QString& codigo,
                                  MemoLeitura* memo = nullptr);

// Message texts.
extern const QString kMsgCodigoInvalido;       // "Código de Barras Inválido!"
extern const QString kMsgEtiquetaInexistente;  // "Etiqueta Inexistente!"
extern const QString kMsgJaLidaDesossa;        // "Etiqueta já lida na Desossa!"
extern const QString kMsgNaoLocalizadaEstoque; // "Etiqueta não localizada no estoque!"
extern const QString kMsgPesoZero;
extern const QString kMsgNaoLocalizadaSistema;

} // namespace reading
