#pragma once

#include "Recusa.h"

#include "db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// Recording of a confirmed weighing, without widgets: one weighing row per piece (the recording
// block Q_PrincipalGrava, a server function), automatic quartering with its own box, the composite
// product's box, the rack tare of a box read from a hook rack, and the raw-material box consumed.
// The caller (the weighing session, later the rack and pallet paths) hands over the numbers the
// per-piece loop reads and carries out the answer.
//
// Four steps (PlanoGravacao.h):
//  1. checks that need no statement (negative tares): refused before anything reaches the server;
//  2. the facts that hold for the whole confirmation, read once (product, validity days, automatic
//     quartering, packaging tares, family, server time, user, the open quarter boxes);
//  3. each piece planned by a pure function into the typed parameters of the recording block;
//  4. written: sequence values drawn, the order's numbering locked, the pieces executed.
// So a refusal takes no lock and draws no number, and the order's numbering is held only while
// the pieces are written.
//
// All or nothing: a stop or an error in any piece undoes every piece of the confirmation. Two
// stations never write the same weighing number of an order (the order's numbering is locked
// while the confirmation's transaction lasts) nor consume the same box (the box is locked and a
// box already consumed or shipped is refused).
namespace recording {

class AvisosPesagem;

// A number that may be missing (NULL).
using Numero = std::optional<double>;

// A value read from a record as a Numero: null (or no number) is missing.
Numero NumeroDe(const QVariant& v);

// The box read (the screen's Q_LoteEntrada row), with the columns the recording uses.
struct CaixaLida {
    double id_lote_entrada = 0;
    QString numero_caixa;
    QString especie_movimento;
    Numero tipo_movimento;
    Numero peso;
    Numero id_parametro_lote;
    Numero quantidade;
    Numero id_linha_producao;
    Numero codigo_almoxarifado;
    Numero id_item_tabela_pcp;     // missing: none
};

// One label of a hook rack read label by label (a row of the label-reading list).
struct EtiquetaGancheira {
    int id_etiqueta = 0;           // 1, 2, ... in reading order: the piece it stands for
    Numero sequencial_produto;
    Numero id_ordem_producao;
    Numero id_qualidade;
    Numero id_tipificacao;
    Numero id_especie;
    QString codbar_etiqueta;
    Numero id_carcaca_pesagem;
    Numero id_endereco_almoxarifado;
    Numero id_registro_abate;
    Numero banda;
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

// The industrial recipient chosen (Q_RecipienteIndustrial's current row).
struct Recipiente {
    Numero id_recipiente_industrial;
    Numero peso;
};

struct EntradaGravacao {
    // ---- From the confirmation ----
    int pecas = 1;                     // n, at least 1
    double Peso_Gravar = 0;            // the total weight (kg)
    double id_pesagem_desossa = 0;     // the weighing identifier drawn before the weight window
    bool lendo_gancheira = false;      // a hook rack / pallet is being read: its path owns the
    bool lendo_pallet = false;         // transaction

    // ---- The weighing ----
    int formaEntrada = 0;              // entry mode (0 B, 1 M, 2 L, 3 A)
    double id_ordem_producao = 0;      // the screen's order
    double id_registro_abate = 0;
    double id_carcaca_pesagem = 0;
    double id_lote_entrada = 0;
    double id_endereco_almoxarifado = 0;
    double banda = 0;
    int tipo_peca = 0;
    QString CodBarra;                  // the code read (a box number: stored, never parsed)
    QString etiqueta;                  // the label field's text (stored as the traceability label)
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

    QString codigoProduto;             // the product code
    QString descricaoProduto;          // its description (messages)
    double taraTotal = 0;              // the total tare subtracted from the gross weight (kg)
    double taraCarretilha = 0;         // trolley tare
    double taraGancheira = 0;          // hook-rack tare
    double taraBalancim = 0;           // balance-beam tare
    double varas = 0;                  // rods
    int pecasGancheira = 0;            // pieces on the rack
    bool dadosEspecieVisivel = false;  // species, typing and quality are recorded
    Numero id_qualidade_carcaca;       // chosen quality, typing and species
    Numero id_tipificacao_gado;
    Numero id_especie_gado;
    Numero enderecoCombo;              // the storage address chosen; missing when none shows
    bool recipienteVisivel = false;    // the industrial recipient is used
    std::optional<Recipiente> recipiente;
    QString formatoNumeroCaixa;        // the company's label numbering
    int imprimeEmpresa = 0;
    Numero sif;
    QString hora_inicio_dia;           // Q_Parametros ("HH24:MI")
    QString hora_transacao;
    Numero tipo_mov_quarteio_entrada;
    QString especie_relacionada_quarteio;
    std::optional<CaixaLida> caixa;    // the box read; none when there is none

    // ---- Order list ----
    QDate dataProducao;                // production date
    bool usandoLocalProducao = false;
    double localProducao = 0;
    double id_linha_producao = 0;      // the line
    Numero codigo_almoxarifado_producao;
    double codigo_empresa = 0;
    Numero id_endereco_almoxarifado_linha;
    Numero id_familia;                 // the order's family; missing: none
    QString operacao;
    QString desc_familia;

    // ---- The rack's labels (the label-reading list), when that list exists ----
    std::optional<std::vector<EtiquetaGancheira>> etiquetasGancheira;
};

// One weighing row written: the values of its columns as the recording block wrote them, so that
// a screen can show it and add it to its totals without reading the order again.
struct PecaGravada {
    double id_pesagem_desossa = 0;
    double numero = 0;
    double peso = 0;
    double id_ordem_producao = 0;
    double sequencial_produto = 0;
    QVariant id_lote_entrada;          // the box consumed (null: none)
    double id_quarteio = 0;            // automatic quartering (0: none)
    QString numero_caixa_quarteio;     // its box number
    QString forma_entrada;             // "B", "M", "L", "A"
    QString etiqueta_rastreabilidade;
    Numero id_especie_gado;
    Numero id_tipificacao_gado;
    Numero id_qualidade_carcaca;
    Numero id_parametro_lote;
    Numero id_local_producao;
    Numero id_registro_abate;
    Numero banda;
    QDateTime data_movimento;
    QString usuario;
    QString nome_terminal;
    Numero id_recipiente_industrial;
    Numero peso_recipiente;
    Numero qtde_vara;
    Numero tara_total_vara;
    Numero tara_balancim;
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
// The rows written are announced through avisos (when given) after the commit that keeps them,
// also when that commit is the owner's; nothing is announced when they are undone.
// Errors are answered as Erro, never thrown; the database stays usable.
ResultadoGravacao GravaPesagem(const EntradaGravacao& entrada,
                               db::Database& db = db::Database::byName(db::kDataBase),
                               AvisosPesagem* avisos = nullptr);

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
