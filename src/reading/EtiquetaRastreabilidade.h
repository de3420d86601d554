#pragma once

#include "recording/GravacaoPesagem.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Database;
}

// Carcass-quarter traceability labels ("R", the slaughter record in 13 digits, the side, the
// piece): the side letter read as its digit, the stock box a quartered piece became, the pieces of
// a record already read, the record itself, and the labels read for one hook (the "Etiquetas
// Lidas" list the confirmation records one piece per label from). Nothing here writes.
namespace reading {

// The code with the side letter at character 15 read as its digit ("A" is "1", "B" is "2"); what
// follows character 16 goes. Any other code comes back as it is (trimmed).
QString NormalizaRastreabilidade(const QString& codigo);
// The same label with the side as its letter ("1" is "A", "2" is "B"): labels recorded from the
// label field may carry either.
QString RastreabilidadeComLetra(const QString& codigo);

// The quarter look-up: the stock box quartered from the piece a 16-character traceability code
// names (slaughter record, side, piece), or a box of that number made without quartering.
struct ProdutoQuarteio {
    QString codigo_produto;
    double id_lote_entrada = 0;
};
std::optional<ProdutoQuarteio> BuscaProdutoQuarteio(db::Database& db, const QString& codigo, double codigoEmpresa);

// The open stock box of a quartered piece (Q_RegistroQuarteio): by record, piece and side, or a box
// of that number quartered without a piece; none when the piece was never quartered.
std::optional<QString> CaixaDoQuarteio(db::Database& db, double idRegistroAbate, int tipoPeca, double banda,
                                       const QString& codigo);

// Whether the piece (side letter + piece digit, "A1".."B3") of a record was read already, itself or,
// for the product, any piece of another traceability reference its composition takes.
bool PecaJaLida(db::Database& db, double idRegistroAbate, const QString& ladoLetra, int tipoPeca,
                const QString& codigoProduto);

// Whether the order already weighed this label (in either spelling of its side).
bool EtiquetaPesadaNaOrdem(db::Database& db, const QString& codigo, double idOrdemProducao);

// The slaughter record of a label.
struct RegistroEtiqueta {
    double id_carcaca_pesagem = 0;
    double id_endereco_almoxarifado = 0;
    QDateTime data_abate;
    QVariant id_especie, id_tipificacao, id_qualidade;
    double idade_minima = 0;
    double idade_maxima = 0;
};
std::optional<RegistroEtiqueta> LeRegistroEtiqueta(db::Database& db, double idRegistroAbate);

// The labels read for the pieces of one hook, in reading order.
struct EtiquetaLida {
    recording::EtiquetaGancheira etiqueta;
    int tipo_peca = 0;
};

class ListaEtiquetasLidas {
public:
    enum class Fim { Aberta, Ok, Cancelada };

    int qtd_registros = 0; // pieces on the hook
    std::vector<EtiquetaLida> etiquetas;
    Fim fim = Fim::Aberta;

    int lidas() const { return int(etiquetas.size()); }
    int restantes() const { return qtd_registros - lidas(); }
    bool completa() const { return lidas() >= qtd_registros; }
    // The label (either spelling of its side) is in the list.
    bool contem(const QString& codigo) const;
    // The next label's row: its number in the reading order and the code.
    EtiquetaLida& acrescenta(const QString& codigo);
    // OK with fewer labels than pieces: the message that keeps the list open; none: OK closes it.
    std::optional<QString> RecusaOk() const;
    // The rows as the confirmation records them.
    std::vector<recording::EtiquetaGancheira> etiquetasGancheira() const;
};

// Message texts.
extern const QString kMsgEtiquetaInvalidaQuarteio;   // "Etiqueta Inválida!" (quarter look-up)
extern const QString kMsgRastreabilidadeInvalida;    // "Etiqueta inválida!"
extern const QString kMsgRastreabilidadeSoLeitorBalanca;
extern const QString kMsgRastreabilidade16Posicoes;
extern const QString kMsgEtiquetaJaFoiLida;          // "A Etiqueta já foi lida!"
extern const QString kMsgEtiquetaJaLida;             // "Etiqueta já Lida!"
extern const QString kMsgSemPesagemCarcaca;
extern const QString kMsgSemQuarteio;
QString MsgTodasEtiquetasLidas(int quantidade);
QString MsgDataAbateDiferente(const QDateTime& registro, const QDateTime& ordem);

} // namespace reading
