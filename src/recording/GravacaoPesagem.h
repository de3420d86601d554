#pragma once

#include "Recusa.h"

#include "db/Database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// Recording of a confirmed weighing, without widgets: one weighing row per piece (the recording
// block Q_PrincipalGrava, a server function), automatic quartering with its own box, the composite
// product's box, the rack tare of a box read from a hook rack, and the raw-material box consumed.
// The weighing screen hands over everything the per-piece loop reads from it, from the order list
// and from the rack's label list, and carries out the answer.
//
// All or nothing: a stop or an error in any piece undoes every piece of the confirmation. Two
// stations never write the same weighing number of an order (the order's numbering is locked
// while the confirmation's transaction lasts) nor consume the same box (the box is locked and a
// box already consumed or shipped is refused).
namespace recording {

// The box read (the screen's Q_LoteEntrada row), with the columns the recording uses.
struct CaixaLida {
    double id_lote_entrada = 0;
    QString numero_caixa;
    QString especie_movimento;
    QVariant tipo_movimento;
    QVariant peso;
    QVariant id_parametro_lote;
    QVariant quantidade;
    QVariant id_linha_producao;
    QVariant codigo_almoxarifado;
    QVariant id_item_tabela_pcp;   // null: none
};

// One label of a hook rack read label by label (a row of the label-reading form's qEtq).
struct EtiquetaGancheira {
    int id_etiqueta = 0;           // 1, 2, ... in reading order: the piece it stands for
    QVariant sequencial_produto;
    QVariant id_ordem_producao;
    QVariant id_qualidade;
    QVariant id_tipificacao;
    QVariant id_especie;
    QString codbar_etiqueta;
    QVariant id_carcaca_pesagem;
    QVariant id_endereco_almoxarifado;
    QVariant id_registro_abate;
    QVariant banda;
};

// Q_VerificaQuarteioAutomatico as the screen keeps it: opened by the first confirmation that needs
// it and kept open (the label reading and the reversal reopen it with another product).
struct QuarteioAutomatico {
    bool aberto = false;
    bool temLinha = false;          // no row: the installation makes no stock at slaughter
    double quarteio_automatico = 0;
};

// Opens (reopens) Q_VerificaQuarteioAutomatico for a product code.
void AbreVerificaQuarteioAutomatico(QuarteioAutomatico& estado, const QString& codigoProduto,
                                    db::Database& db = db::Database::byName(db::kDataBase));

struct EntradaGravacao {
    // ---- From the confirmation ----
    int pecas = 1;                     // n, at least 1
    double Peso_Gravar = 0;            // the total weight (kg)
    double id_pesagem_desossa = 0;     // the weighing identifier drawn before the weight window
    bool lendo_gancheira = false;      // a hook rack / pallet is being read: its path owns the
    bool lendo_pallet = false;         // transaction

    // ---- Screen state ----
    int formaEntrada = 0;              // item index of cxRadioGroup1 (0 B, 1 M, 2 L, 3 A)
    double id_ordem_producao = 0;      // ID_ORDEM_PRODUCAO of Q_OrdemProducao
    double id_registro_abate = 0;
    double id_carcaca_pesagem = 0;
    double id_lote_entrada = 0;
    double id_endereco_almoxarifado = 0;
    double banda = 0;
    int tipo_peca = 0;
    QString CodBarra;
    QString vFormaMovimentacao;
    bool LeuProdutoCompostoBalanca = false;
    QString Usuario_conectado;
    QString nomeTerminal;
    double id_parametro_lote = 0;
    int utiliza_rendimento = 0;
    double tara_carretilha_produto = 0;
    double tara_gancheira_produto = 0;
    double vTaraTotalVara = 0;
    double id_tabela_pcp_tendal = 0;
    QuarteioAutomatico* verificaQuarteioAutomatico = nullptr; // the screen's; a local one when null

    // ---- Screen controls ----
    QString codigoProduto;             // Edit3
    QString etiqueta;                  // Edit6
    QString descricaoProduto;          // Label13
    QString taraMostrada;              // Label19: "-" and the total tare
    double taraCarretilha = 0;         // NumEdit1
    double taraGancheira = 0;          // edtTaraGancheira
    double taraBalancim = 0;           // edtTaraBalancim
    double varas = 0;                  // edtVaras
    int pecasGancheira = 0;            // SpinGancheira
    bool dadosEspecieVisivel = false;  // pnlDadosEspecie
    QVariant id_qualidade_carcaca;     // current rows of Q_QualidadeCarcaca, Q_SiglaTipificacao,
    QVariant id_tipificacao_gado;      // Q_Especie
    QVariant id_especie_gado;
    QVariant enderecoCombo;            // DBLookupComboBox4's key value; null when it shows no text
    bool recipienteVisivel = false;    // pnlRecipienteIndustrial
    std::optional<std::pair<QVariant, QVariant>> recipiente; // Q_RecipienteIndustrial: ID, PESO
    QString formatoNumeroCaixa;        // Q_ParametroNumeroEtiqueta
    int imprimeEmpresa = 0;
    QVariant sif;
    QString hora_inicio_dia;           // Q_Parametros ("HH24:MI")
    QString hora_transacao;
    QVariant tipo_mov_quarteio_entrada;
    QVariant especie_relacionada_quarteio;
    std::optional<CaixaLida> caixa;    // Q_LoteEntrada's row; none when it has none

    // ---- Order list ----
    QDate dataProducao;                // AdrockDateTimeEdit1
    bool usandoLocalProducao = false;
    double localProducao = 0;
    double id_linha_producao = 0;      // Q_Linha
    QVariant codigo_almoxarifado_producao;
    double codigo_empresa = 0;
    QVariant id_endereco_almoxarifado_linha;
    QVariant id_familia;               // Q_PesagemDesossa; null: none
    QString operacao;
    QString desc_familia;

    // ---- The rack's labels (the label-reading form's list), when that form exists ----
    std::optional<std::vector<EtiquetaGancheira>> etiquetasGancheira;
};

// One weighing row written.
struct PecaGravada {
    double id_pesagem_desossa = 0;
    double numero = 0;
    double peso = 0;
    QVariant id_lote_entrada;          // the box consumed (null: none)
    double id_quarteio = 0;            // automatic quartering (0: none)
    QString numero_caixa_quarteio;     // its box number
};

struct ResultadoGravacao {
    enum class Situacao { Gravado, Parada, Erro };
    Situacao situacao = Situacao::Gravado;
    std::vector<PecaGravada> pecas;    // the rows written (empty after a stop or an error)
    Recusa parada;                     // Parada: what the screen shows
    QString erro;                      // Erro: the error's message
    QString mensagemErro;              // Erro: the text of the screen's error box
    double numero_carcaca = 0;         // the order's next weighing number afterwards (0 when it
                                       // could not be read after a failure)
    double id_lote_entrada = 0;        // the screen's id_lote_entrada afterwards
    double id_pesagem_desossa = 0;     // the last weighing identifier used
    bool abriuTransacao = false;       // the recording opened (and ended) its own transaction
};

// Records the n pieces of one confirmation. The transaction:
//  * when the database has an active transaction (the screen's, or the rack or pallet reading's),
//    or lendo_gancheira / lendo_pallet is set, the recording runs inside it, bounded by a
//    savepoint: a stop or an error undoes this confirmation only, and the owner commits;
//  * otherwise the recording opens its own transaction and commits it, or rolls it back after a
//    stop or an error.
// Errors are answered as Erro, never thrown; the database stays usable.
ResultadoGravacao GravaPesagem(const EntradaGravacao& entrada,
                               db::Database& db = db::Database::byName(db::kDataBase));

// The order's next weighing number: MAX(NUMERO) + 1 of its weighings, 1 without any.
double AtualizaNumeroCarcaca(double idOrdemProducao, db::Database& db = db::Database::byName(db::kDataBase));

// Locks the weighing numbering of the orders until the end of the current transaction, so that
// MAX(NUMERO) + 1 read afterwards is this station's alone. Every path that writes weighings (the
// recording, the pallet confirmations) takes it before reading the number.
void TravaNumeracao(const std::vector<double>& idsOrdemProducao,
                    db::Database& db = db::Database::byName(db::kDataBase));

// The text of the screen's error box after a failed recording.
QString TextoErroConfirmacao(const QString& erro);

} // namespace recording
