#pragma once

#include <QString>

#include <optional>

// What a label code says by itself, before any look-up: its kind by its first characters, the
// path it takes in each entry mode, the pieces of a traceability code, the box number cut out by
// the barcode layout of its length, and the validation an own stock label goes to.
namespace reading {

// Entry modes (the item of the screen's radio group).
enum ModoEntrada { meBalanca = 0, meManual = 1, meLeitor = 2, meLeitorBalanca = 3 };

// Kinds of label, tested in this order on the trimmed code.
enum class TipoEtiqueta {
    Gancheira,        // "G": hook rack, the rack id in characters 2 to 16
    Pallet,           // "P": pallet, the id after the first character
    AgrupadoPorLote,  // "OP" / "RP": boxes grouped by lot
    Rastreabilidade,  // "R" (not "RP"): carcass-quarter traceability label
    Estoque,          // anything else: an own stock label or another producer's box label
};

TipoEtiqueta ReconheceEtiqueta(const QString& codigo);

// The look-up of stock that runs before the dispatch.
enum class PreConsulta {
    Rastreabilidade, // "R" codes: stock row, tracing, automatic quartering, order by slaughter lot
    Estoque,         // every code but "R", "OP" and "RP": stock row and the order of its raw material
    Nenhuma,         // "OP" / "RP"
};
PreConsulta PreConsultaDoCodigo(const QString& codigo);

// Where a code goes in an entry mode.
enum class Caminho {
    LeituraGancheira,   // the hook rack's label list (reader mode only)
    Pallet,             // Tendal pallet first, then the pallet's label list (DespachoPallet)
    AgrupadoPorLote,    // grouped-by-lot pallet (reader and scale mode only)
    EtiquetaEstoque,    // own stock label / traceability label validation
    Recusado,           // RejeitaLeitura(mensagem, 20)
};

struct Despacho {
    Caminho caminho = Caminho::EtiquetaEstoque;
    QString mensagem; // Recusado: the refusal's text (RejeitaLeitura, size 20)
    bool operator==(const Despacho&) const = default;
};

Despacho DespachaLeitura(const QString& codigo, int modo);

// A pallet that is not a Tendal pallet: its label list is read in reader mode, or whenever the
// stock control is not version 1; otherwise the read is refused.
Despacho DespachoPallet(int modo, int versaoControleEstoque);

// The texts of the dispatch's refusals.
extern const QString kMsgGancheiraSoLeitor;
extern const QString kMsgPalletSoLeitor;
extern const QString kMsgAgrupadoSoLeitorBalanca;

// A traceability code: "R", the slaughter record in 13 digits, the side ("1"/"A" or "2"/"B") and
// the piece type (one digit). None when the code is not one (length, letter or digits), so that a
// code with a non-numeric piece is refused by the path's own message, never by an error.
struct CodigoRastreabilidade {
    double id_registro_abate = 0;
    int banda = 0;      // 1 or 2
    int tipo_peca = 0;  // the digit at position 16
    bool operator==(const CodigoRastreabilidade&) const = default;
};
std::optional<CodigoRastreabilidade> LeCodigoRastreabilidade(const QString& codigo);

// The slaughter record of characters 2 to 14 of an "R" code; none when they are not 13 digits.
std::optional<double> RegistroAbateDoCodigo(const QString& codigo);

// An item of a barcode layout (ITEM_PARAMETRO_CODIGO_BARRAS): 1-based start and length; both 0
// when the code's length has no layout or the layout no such item.
struct ItemLayout {
    int posicao = 0;
    int qtd_digitos = 0;
    bool operator==(const ItemLayout&) const = default;
};

// The box number of a label: the box-number item of the layout of the code's length, followed by
// the factory code when the company prints it (imprime_empresa = 1). The label is refused as
// "Código de Barras Inválido!" when the code is too short for that length (a label read without
// the factory code). A length without layout gives an empty number, which finds no stock.
struct CorteCaixa {
    QString numero_caixa;
    int comprimento = 0; // the length the layout asks for
    bool valido() const { return numero_caixa.size() == comprimento; }
};
CorteCaixa CortaNumeroCaixa(const QString& codigo, const ItemLayout& caixa, const ItemLayout& fabrica,
                            bool imprimeEmpresa);

// Which validation a stock label goes to, after the stock-wide checks.
enum class Validacao { Caixa, Rastreabilidade };

// Version 1: an "R" code whose character 15 is "1" or "2" is a traceability label, every other code
// a box (a letter there is not read as a number: the box validation refuses it by its own text).
// Version 2: reader mode, and orders of operation "R", validate the box; reader and scale mode
// sends "R" codes whose character 15 is not "0" to the traceability validation and the rest to the
// box; scale and manual modes send everything to the traceability validation (which hands back
// what is no traceability label).
Validacao RoteiaEtiquetaEstoque(int versaoControleEstoque, int modo, const QString& operacaoOrdem,
                                const QString& codigo);

} // namespace reading
