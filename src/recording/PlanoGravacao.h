#pragma once

#include "GravacaoPesagem.h"

#include "db/Query.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QStringList>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

// The steps of the recording (GravacaoPesagem.h) as separate pieces, so that each is tested on its
// own and the later pallet confirmations can plan their boxes and write them the same way.
namespace recording {

// ---- Step 1: checks that need no statement ---------------------------------------------------

// The refusals that the numbers handed over decide alone (negative hook-rack or trolley tare).
// Runs before anything reaches the server.
std::optional<Recusa> VerificaAntesDeGravar(const EntradaGravacao& e);

// ---- Step 2: the facts of the confirmation -----------------------------------------------------

// The open quarter boxes of a carcass piece (Q_RegistroQuarteio), by its arguments.
struct ConsultaQuarteio {
    Numero id_registro_abate;
    int tipo_peca = 0;
    Numero banda;
    QString numero_caixa;
    bool operator==(const ConsultaQuarteio&) const = default;
};

// What holds for the whole confirmation, read once before the numbering is locked.
struct FatosGravacao {
    QDateTime agora;                    // the server's date and time
    QString usuario;                    // the database user (the rack lots' permission)
    double sequencial_produto = 0;      // 0: the product is unknown
    Numero dias_validade;               // the product's shelf life in days
    QuarteioAutomatico quarteio;        // Q_VerificaQuarteioAutomatico for the product
    // The packaging tares of the product (Q_Tara), read when a quartering can be due.
    double embalagem_individual = 0;
    double embalagem_coletiva = 0;
    Numero tara_total;
    Numero peso_embalagem;
    bool familiaAceita = true;          // the product in the yield family or the order's family
    // The order's next weighing number, read (without the lock) only for the log text of a family
    // refusal.
    Numero proximoNumero;
    bool expedida = false;              // the carcass piece read already left in a shipped box
    // Answers of Q_RegistroQuarteio (the boxes found, in the statement's order).
    std::vector<std::pair<ConsultaQuarteio, std::vector<double>>> quarteios;
    // The rack lots' permission by species (Q_Lote has a row).
    std::vector<std::pair<Numero, bool>> lotesPorEspecie;

    const std::vector<double>* caixasQuarteio(const ConsultaQuarteio& c) const;
    const bool* loteDaEspecie(const Numero& especie) const;
};

// Which family statement the confirmation asks, if any.
enum class VerificacaoFamilia { Nenhuma, Rendimento, Ordem };
VerificacaoFamilia FamiliaAVerificar(const EntradaGravacao& e);

// Whether the rack path applies (mode 3, more than one piece on the rack, its labels read).
bool CaminhoGancheira(const EntradaGravacao& e);

// Reads the facts: one statement, plus where the confirmation needs them the automatic quartering
// of the product (once per screen), its packaging tares, the open quarter boxes and the rack lots.
FatosGravacao LeFatosGravacao(const EntradaGravacao& e, db::Database& db);

// ---- Step 3: the pieces planned ----------------------------------------------------------------

// The parameters of one execution of the recording block, typed: a field that a piece does not
// assign stays missing (NULL), never the value of an earlier piece. BindBlocoGravacao binds them
// by a table of names checked against the statement, so a name cannot go astray.
struct PecaPlanejada {
    // composite product's box
    Numero produto_composto;
    Numero id_lote_entrada_composto;
    QString especie_movimento_composicao;
    Numero peso_composicao;
    Numero tipo_movimento_composicao;
    QString numero_caixa_composicao;
    Numero id_parametro_lote_composicao;
    Numero quantidade_composicao;
    Numero id_linha_producao_composicao;
    Numero codigo_almoxarifado_composicao;
    // automatic quartering and its box
    Numero insere_quarteio;
    Numero id_quarteio;
    Numero codigo_almoxarifado;
    Numero id_endereco_almoxarifado_abate;
    Numero id_carcaca_pesagem;
    Numero tara;
    Numero id_linha_producao;
    QString forma_pesagem;
    Numero tipo_peca;
    QString numero_caixa;
    Numero tipo_movimento;
    QString especie_movimento;
    std::optional<QDateTime> data_validade;
    Numero quantidade;
    Numero tipo_embalagem;
    Numero tara_total;
    Numero tara_embalagem;
    Numero tara_caixa;
    Numero codigo_sif;
    Numero atualiza_tara_gancheira;
    // the weighing row
    Numero sequencial_produto;
    Numero numero;
    Numero id_pesagem_desossa;
    Numero id_ordem_producao;
    Numero id_qualidade_carcaca;
    Numero id_tipificacao_gado;
    Numero id_especie_gado;
    QString usuario;
    Numero id_parametro_lote;
    std::optional<QDateTime> data_movimento;
    Numero id_local_producao;
    QString forma_entrada;
    QString etiqueta_rastreabilidade;
    Numero peso;
    Numero banda;
    Numero id_registro_abate;
    Numero id_endereco_almoxarifado;
    Numero id_lote_entrada;
    Numero id_tabela_pcp_tendal;
    Numero tara_gancheira;
    Numero tara_carretilha;
    Numero tara_gancheira_produto;
    Numero tara_carretilha_produto;
    QString nome_terminal;
    Numero id_recipiente_industrial;
    Numero peso_recipiente;
    Numero qtde_vara;
    Numero tara_total_vara;
    Numero tara_balancim;
    // the boxes an earlier piece of this confirmation consumed are no other station's
    Numero caixa_ja_consumida;
    Numero composta_ja_consumida;
};

// The recording block (pkg_gravacao_pesagem.grava_peca, db/routines), one execution per piece.
extern const db::Sql Q_PrincipalGrava;

// Binds a piece to the recording block's parameters by a table of names. Every parameter of the
// statement must have a field and every field a parameter; otherwise std::logic_error.
void BindBlocoGravacao(const PecaPlanejada& peca, db::Query& q);

// The parameter names the table binds, in its order.
QStringList CamposBlocoGravacao();

// The values drawn from the sequences for a plan: the identifiers of the pieces after the first,
// and for each automatic quartering (in piece order) its quartering id, its new box id and the
// next box number of SQ_NUMERO_CAIXA.
struct Sorteios {
    std::vector<double> idsPesagem;     // pieces 2..n
    struct Quarteio {
        double id_quarteio = 0;
        double id_lote_entrada = 0;
        double sequenciaCaixa = 0;
    };
    std::vector<Quarteio> quarteios;
};

struct PlanoGravacao {
    std::vector<PecaPlanejada> pecas;
    int quarteios = 0;                  // automatic quarterings the plan makes
    std::vector<double> ordensATravar;  // the orders whose numbering is locked
    double ordemNumerada = 0;           // the order whose MAX(NUMERO) + 1 numbers the pieces
    double id_lote_entrada = 0;         // the screen's id_lote_entrada afterwards
    // The shipped check of the carcass piece, asked again before each piece after the first
    // (another station may ship it meanwhile).
    bool verificaExpedidaPorPeca = false;
};

// Plans every piece from the confirmation and its facts, without statements: the first refusal in
// the pieces' order, or the plan. Values not drawn yet (sorteios shorter than needed) are left
// as placeholders; the plan's quarteios says how many quarterings to draw for. An impossible
// piece (a quartering of a product without shelf life) throws std::runtime_error.
std::variant<PlanoGravacao, Recusa> PlanejaGravacao(const EntradaGravacao& e, const FatosGravacao& fatos,
                                                    const Sorteios& sorteios = {});

// The refusal of a carcass piece that already left in a shipped box.
Recusa RecusaEtiquetaExpedida();

// ---- Step 4: written -----------------------------------------------------------------------------

// Draws what the plan needs (sequence values) and plans again with them.
Sorteios SorteiaValores(const EntradaGravacao& e, const PlanoGravacao& plano, db::Database& db);

// Locks the numbering of the plan's orders, numbers its pieces and executes each (the recording
// block and the carcass record). Answers the rows written, or the stop of a check that must be
// asked again before a piece. Database errors are thrown.
std::variant<std::vector<PecaGravada>, Recusa> EscrevePlano(PlanoGravacao& plano, const EntradaGravacao& e,
                                                            db::Database& db, double& proximoNumero);

} // namespace recording
