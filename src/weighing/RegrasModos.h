#pragma once

#include "RegrasPesagem.h"

#include "devices/ParametrizacaoPeriferico.h"

#include <QChar>
#include <QString>
#include <QVariant>
#include <Qt>

// Rules of the weighing screen's entry modes and keys, and the product statements, without
// widgets: what each entry mode shows, enables and opens, the device checks of a mode change, the
// operator's function keys with their modifiers, and the statement of the products an order may
// weigh (sqlBuscaProduto) with the lot search. The screen (TF_PesagemDesossaDetalhe) applies them.
namespace weighing {

// ---- Entry modes ----------------------------------------------------------------------------

// What an entry mode (item of the radio group "Forma Entrada") is and what the screen looks like
// in it after a mode change.
struct ModoEntrada {
    int item = feNenhum;
    QChar valor;                 // PESAGEM_DESOSSA.FORMA_ENTRADA: 'B', 'M', 'L', 'A'
    bool pesoDaBalanca = false;  // the weight comes from the scale (else typed, or the label's)
    bool leEtiquetas = false;    // labels are read: the serial reader is open
    bool seletorBalanca = false; // the scale combo is shown (and its scale connected)
    bool painelTara = false;     // Panel3 (tares) shown, cbGancheira enabled
    bool enderecamento = false;  // Panel_Enderecamento shown
    bool painelPeso = false;     // Panel9 (the weight display) shown
    bool painelEtiqueta = false; // Panel_Etiqueta shown
    bool abreFecha = false;      // SpeedButton10 (F1) enabled after the change
};

// The mode of an item; feNenhum's (everything off, no value) for an item outside 0..3.
const ModoEntrada& DadosModo(int item);
// The value stored for an item ('B', 'M', 'L', 'A'); a null character outside 0..3.
QChar ValorFormaEntrada(int item);

// A device a mode needs that the station has not configured. Checked in this order: the serial
// scale's port, the network scale's address (modes 0 and 3), the reader's port (modes 2 and 3; a
// keyboard-wedge reader "L" needs none). A station without serial ports
// (TerminalSemPortaSerial) needs no scale port.
enum class FalhaDispositivo { Nenhuma, PortaBalanca, IpBalanca, PortaLeitor };
FalhaDispositivo VerificaDispositivos(int modo, const devices::TParametrizacaoPeriferico& estacao);
// "Terminal: <station>. É necessário configurar a porta da Balança em Parâmetros de Produção!!"
// and the IP and reader texts; empty for Nenhuma.
QString MensagemFalhaDispositivo(FalhaDispositivo falha, const QString& terminal);

// The "Pesagem Manual" box after a mode change (only for operators who may weigh by hand).
enum class CaixaPesagemManual { Inalterada, Mostra, OcultaDesmarcada };
CaixaPesagemManual RegraPesagemManual(int modo, bool permiteManual, bool pesagemLeitor, int versaoControleEstoque);

// ---- Keys -----------------------------------------------------------------------------------

// What a key does on the weighing screen.
enum class Comando {
    Nenhum,
    FocaLote,          // Ctrl+F2: focus Edit4
    FocaProduto,       // Ctrl+F3: focus Edit3
    AbreFecha,         // F1: SpeedButton10
    Produto,           // F2: SpeedButton9
    Especie,           // F3: SpeedButton8
    Tipificacao,       // F4: SpeedButton7
    Confirma,          // F5: B_Confirma
    Qualidade,         // F6: SpeedButton6
    Peso,              // F7: SpeedButton5
    Gancheira,         // F8: SpeedButton4
    Tara,              // F9: SpeedButton2
    EstornaEtiquetas,  // Alt+F10: btnEstornarEtiquetas
    EstornaUltima,     // F10: SpeedButton11
    Lote,              // F11: SpeedButton13
    Parar,             // Alt+F12: b_parar
    AlternaManual,     // F12: toggles CheckBox2
    CodigoDigitado,    // Shift+Ctrl+E in modes 2 and 3: a label code typed in an input box
    PesquisaDoCampo,   // F3 in the product, lot or label field: that field's search
};

// The command of a key. A closed order (the list row's SITUACAO 'A') ignores every key.
// Ctrl+F2 and Ctrl+F3 come first (Ctrl held, whatever else); Alt+F10 and Alt+F12 need Alt alone;
// every other function key acts with any modifier. Shift+Ctrl+E (exactly those two) only in
// modes 2 and 3. In the product or lot field, or in the label field while its order look-up
// button shows (campoDePesquisa), F3 without Ctrl is the field's own search instead of the
// species. The keypad modifier is ignored.
Comando ComandoDaTecla(int tecla, Qt::KeyboardModifiers modificadores, bool ordemEncerrada, int modo,
                       bool campoDePesquisa = false);

// ---- Product and lot statements -----------------------------------------------------------

// A number from the database as an SQL literal: '.' decimal separator, no grouping, no exponent;
// NULL for a null or non-numeric value.
QString LiteralNumero(const QVariant& valor);

// What the product statement depends on.
struct ParametrosBuscaProduto {
    bool filtroPesquisa = false;     // the search dialog's two labelled columns
    int versaoControleEstoque = 1;
    int utilizaRendimento = 0;
    int exigeMateriaPrimaOP = 0;
    int reclassificaProdutos = 0;    // RECLAS_PRODUTOS_ENTR_DESOSSA of the company
    int permiteSubstituto = 0;       // the line's PERMITIR_SUBST_MP_ENT_PROD
    QVariant idTabelaPcp;            // T: the selected order line's planning table
    QVariant sequencialProduto;      // S: its product
    QVariant idFamilia;              // F: the order list row's family
};

// The products the selected order may weigh:
//   "SELECT DISTINCT  " + columns + "  FROM(" + inner statement + ") TMP"
// with the eight product columns, or CODIGO_PRODUTO "Código" and DESCRICAO "Descrição" for the
// search dialog. The inner statement by stock control version and rules: the products with an order
// line in T (version 2); the family's raw materials, of the order line when required (version 1
// with yields and a family); the order line's product (version 1 requiring the order's raw
// material); with the composite products and the technical sheets' substitutes where the
// parameters allow them. T, S and F are number literals; nothing typed enters the statement.
// Version 1 with none of these rules restricts nothing: every product may be weighed.
QString sqlBuscaProduto(const ParametrosBuscaProduto& p);

// The lot search of SpeedButton12: the company's lots allowed to the user (bound as :USUARIO) for
// the species, and with yields (utilizaRendimento = 1) for the family. Company, species and family
// are number literals.
QString sqlBuscaLote(const QVariant& empresa, const QVariant& especie, int utilizaRendimento, const QVariant& familia);

} // namespace weighing
