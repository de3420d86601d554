#pragma once

#include "labels/Etiqueta.h"
#include "recording/AvisosPesagem.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
class Sql;
}

// Raw material returned from the boning line, without widgets: the label of the box that entered
// deboning is read and validated against the order, the weight that comes back becomes a new stock
// box with its own label, and a return can be reversed while its box is still in stock.
//
// The weight returned for a box never exceeds what the order weighed of it: the server's recording
// routine locks the box read and sums its returns inside the confirming transaction, to the gram,
// so two stations returning against one box together cannot pass it. The new box's label is asked
// for only once the transaction committed.
namespace returns {

// The order a return is weighed for, with what the return takes from its planning table and line.
struct OrdemRetorno {
    double id_ordem_producao = 0;
    double id_tabela_pcp = 0;
    double id_linha_producao = 0;
    double codigo_empresa = 0;
    QString codigo_produto;     // the order's product (the weighing opens with it)
    QString descricao_linha;
};
std::optional<OrdemRetorno> LeOrdemRetorno(db::Database& db, double idOrdemProducao);

// ---- The label read ----------------------------------------------------------------------------

// A typed code shorter than 16 characters, for which no barcode layout of its length exists, is
// completed to 16: "R" + zeros + the text, or, when it begins with "R" or "A", that letter + zeros +
// the rest. Codes of 16 characters or more come back unchanged.
QString CompletaCodigoDigitado(const QString& codigo);

// The code of the label field on leaving it: trimmed; completed as above only when typed by hand
// (manual), not "PA", and no barcode layout exists for its length.
QString NormalizaCodigoRetorno(db::Database& db, const QString& texto, bool manual);

// The box read as the order weighed it (Q_DadosEtiqueta, newest row).
struct DadosEtiquetaRetorno {
    double id_lote_entrada = 0;
    double sequencial_produto = 0;
    QDateTime data_validade;
    QDateTime data_producao;
    QVariant tipo_embalagem;
    QString origem;
    QVariant id_item_recepcao_produto;
    QVariant id_idioma;
    QString descricao;
    QString codigo_produto;
    QVariant id_layout_exp;
    QString descricao_linha;
    QDateTime data_programacao;
    double peso_desossa = 0;             // what the order weighed of the box
    double id_tabela_pcp_producao = 0;
    QVariant id_idioma_pcp;
    double peso_entrada_desossa = 0;
    QVariant codigo_sif;
    QDateTime data_impressa;
};

// A message of the return screen: the message form (TF_Mensagem, OK only) or the standard message
// with the error sound (MensagemPadrao).
struct MensagemRetorno {
    enum class Forma { Mensagem, Padrao };
    Forma forma = Forma::Mensagem;
    QString texto;
    int tamanhoFonte = 16;
    bool operator==(const MensagemRetorno&) const = default;
};

struct ValidacaoEtiquetaRetorno {
    std::optional<DadosEtiquetaRetorno> dados;   // the box, when the order weighed it
    std::vector<MensagemRetorno> mensagens;      // in the order they are shown
    bool erro = false;                           // the read-error flag
};

extern const QString kMsgEtiquetaInvalida;     // "\rEtiqueta inválida, ou não Efetuada a Entrada na Desossa!"
extern const QString kMsgOrdemNaoEncontrada;   // "\rNão foi encontrada a Ordem de Produção para a Etiqueta Lida!"

// ValidaEtiquetaRetorno: the box of the code in the order; its planning table must be active in
// production control (an open history period, entry or entry and output).
ValidacaoEtiquetaRetorno ValidaEtiquetaRetorno(db::Database& db, const QString& codigo, double idOrdemProducao);

// ---- Product and searches ----------------------------------------------------------------------

struct ProdutoRetorno {
    QString codigo_produto;
    QString descricao;
    double id_ordem_producao = 0;   // an order of the planning table that weighed the product
};
// A product weighed in the planning table (none for an empty or non-numeric code).
std::optional<ProdutoRetorno> LocalizaProdutoRetorno(db::Database& db, const QString& codigoProduto,
                                                     double idTabelaPcp);

// The search dialogs' statements: the products weighed in the planning table (:id_tabela_pcp), and
// the boxes of a product weighed in the order with what was returned of each (:id_ordem_producao,
// :codigo_produto). Values are bound.
extern const db::Sql Q_PesquisaProdutoRetorno;
extern const db::Sql Q_PesquisaEtiquetaRetorno;

// ImprimirEtiqueta: the product's IMPRIMIR_ETIQUETA_PRODUCAO is 1.
bool ImprimirEtiqueta(db::Database& db, const QString& codigoProduto);

// GeraNumeroCaixaRetorno: a new box number for the line (the company's mask, and its factory code
// when the company prints it). Throws when no number can be made.
QString GeraNumeroCaixaRetorno(db::Database& db, double idLinhaProducao);

// ---- Confirmation ------------------------------------------------------------------------------

// What the operator confirms.
struct PedidoRetorno {
    double id_ordem_producao = 0;
    QString codigoBarras;       // the label field
    QString codigoProduto;      // the product field
    double tara = 0;            // the tare field
    double pesoLiquido = 0;     // the last net weight of the scale
    double pecas = 0;           // the pieces field
    QString nomeTerminal;
    QString portaImpressora;    // the printer form's port
};

struct ResultadoRetorno {
    enum class Situacao { Recusado, Gravado, Falhou };
    Situacao situacao = Situacao::Recusado;
    QString mensagem;               // Recusado: MensagemPadrao at 24; Falhou: at 12 (after the rollback)
    bool erroCodigoBarras = false;  // the label field takes the focus again
    recording::RetornoGravado retorno;
    QString textoSucesso;           // Gravado: "Etiqueta : ... Gravada com Sucesso"
    labels::TEtiqueta etiqueta;     // Gravado: the label asked for after the commit
};

// The checks that need no statement, in the screen's order (the tare first, always).
std::optional<ResultadoRetorno> RecusaSemConsulta(const PedidoRetorno& pedido);

// btnConfirmaClick's recording: the checks, then one unit of work (a transaction of its own, or a
// savepoint of an open one): the ids, the box number (none: refused and undone), the server's
// recording of the new box and the return row (the box read locked, the remaining weight checked
// to the gram), the notice and the label. `imprime` receives the label record after the commit
// (never after a rollback); the notice is published to `avisos` the same way.
ResultadoRetorno ConfirmaRetorno(db::Database& db, const PedidoRetorno& pedido, const DadosEtiquetaRetorno& dados,
                                 const std::function<void(const labels::TEtiqueta&)>& imprime,
                                 recording::AvisosPesagem* avisos = nullptr);

// The text shown after a recorded return.
QString TextoSucesso(const QString& codigoBarras, double pesoLiquido);

// ---- Returns of the order and their reversal ---------------------------------------------------

// A return of the order with the box it made (Q_DadosEtiqueta of the reversal, Q_PesagemRetorno).
struct RetornoRegistrado {
    double id_entrada_desossa_retorno = 0;
    double id_ordem_producao = 0;
    double id_lote_entrada_lido = 0;
    double peso_retorno = 0;
    double qtde_pecas_retorno = 0;
    double id_lote_entrada_retorno = 0;
    QString descricao_produto;      // code - description
    QString codigo_produto;
    QString numero_caixa;
    double peso = 0;
    QDateTime data_producao;
    QDateTime data_validade;
    double quantidade = 0;
    int expedido = 0;
    int cancelado = 0;
    QVariant id_layout_exp;
    QVariant id_idioma;             // the box's language, or the planning table's
};

// The order's returns, newest first.
std::vector<RetornoRegistrado> RetornosDaOrdem(db::Database& db, double idOrdemProducao);

extern const QString kMsgEtiquetaInexistente;  // "Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !"

struct LocalizacaoRetorno {
    std::optional<RetornoRegistrado> retorno;   // the return chosen (none: OK stays disabled)
    QString mensagem;                           // shown when none (message form, OK only)
    QString numeroCaixa() const { return retorno ? retorno->numero_caixa : QString(); }
};

// LocalizaEtiquetaRetorno: the newest return of the order, or, with a code, the return whose box
// has that number. A code that matches none of the order's returns chooses none: the newest is
// never taken in its place.
LocalizacaoRetorno LocalizaEtiquetaRetorno(db::Database& db, double idOrdemProducao, const QString& codigo = {});

struct ResultadoEstornoRetorno {
    bool estornado = false;
    QString mensagem;   // the message form's text at 20
};

// The reversal of a return: refused for a box shipped or cancelled (checked on the row, then again
// inside the transaction with the return and its box locked); otherwise the return row and its box
// are deleted together, with the line's company set for the deletes alone (the session's company
// comes back afterwards). The notice goes to `avisos` after the commit.
ResultadoEstornoRetorno EstornaRetorno(db::Database& db, const RetornoRegistrado& retorno, double codigoEmpresa,
                                       recording::AvisosPesagem* avisos = nullptr);

} // namespace returns
