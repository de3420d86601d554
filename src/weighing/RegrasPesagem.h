#pragma once

#include "devices/EstadoDispositivo.h"
#include "devices/LeituraFixa.h"

#include <QString>
#include <QVariant>

#include <optional>

// Rules of the weighing screen that need no widgets: the tare that is subtracted, how a scale
// reading becomes the gross, net and colour shown and when it makes the screen ready to confirm
// (generic and fixed-model readers), the entry mode the screen starts in, the totals panels, and
// the rack and piece counts. The screen (TF_PesagemDesossaDetalhe) feeds them its fields and
// applies what they answer to its controls.
namespace weighing {

// ---- Tares --------------------------------------------------------------------------------

// The tares the screen subtracts from the gross weight (kg).
struct Taras {
    double carretilha = 0;  // trolley tare (NumEdit1)
    double gancheira = 0;   // hook-rack tare (edtTaraGancheira)
    double recipiente = 0;  // industrial recipient with its rods (vTaraTotalRecipiente)
    double balancim = 0;    // balance-beam tare (edtTaraBalancim)

    // The total tare T, wherever the screen shows or subtracts the tare.
    double total() const { return carretilha + gancheira + recipiente + balancim; }
    // The tare without the recipient (what a reading taken while no weighing is open compares).
    double semRecipiente() const { return carretilha + gancheira + balancim; }
};

// An industrial recipient with its rods: the recipient's own weight and rods x tare of one rod.
struct TaraRecipiente {
    double peso = 0;      // the recipient's weight (lblTaraCarrinho)
    double varas = 0;     // number of rods (edtVaras)
    double taraVara = 0;  // tare of one rod (the product's TARA_VARA)

    double totalVaras() const { return varas * taraVara; }        // vTaraTotalVara, lblTaraVara
    double total() const { return peso + totalVaras(); }           // vTaraTotalRecipiente
};

// ---- Numbers as the screen writes and reads them ------------------------------------------

// "###0.000": the gross and net figures.
QString FormataPeso(double kg);
// "-" followed by the tare with "0.000": the tare figure (Label19).
QString FormataTara(double kg);
// The number a figure shows ("-1.500" gives -1.5); 0 when it holds none. The weighing screen
// writes its figures with "." as the decimal separator.
double NumeroDoTexto(const QString& texto);
// Whether the trimmed text converts to a number ("." decimal separator).
bool TestaReal(const QString& texto);
// kg rounded to 0.01, halves to even (8.504 and 8.50 are both 8.50).
double ArredondaCentesimos(double kg);

// ---- Live weight --------------------------------------------------------------------------

// Green: stable and ready to be weighed; yellow: unstable; red: below the minimum (or a negative
// net); neutral: no weighing is open, the figure only shows what the scale reads.
enum class CorPeso { Verde, Amarelo, Vermelho, Neutra };

enum class Prontidao {
    Nenhuma,   // the reading says nothing about readiness (the confirm button is left alone)
    Pronto,    // ready to confirm: Edit2 takes Peso_Gravar, the confirm button is enabled
    NaoPronto  // not ready: the confirm button only for manual weighing or the one-packet scale
};

// What one reading changes on the screen.
struct ResultadoLeitura {
    bool mostra = false;              // the gross and net figures change
    double bruto = 0;                 // Label8
    double liquido = 0;               // Label22
    CorPeso cor = CorPeso::Vermelho;  // Label22's colour
    bool estavel = false;             // the reading is stable (the words beside the net)
    std::optional<double> pesoGravar; // the new Peso_Gravar, when it changes
    bool novaPesagem = false;         // Nova_Pesagem afterwards
    bool validarNovaPesagem = false;  // v_validar_nova_pesagem afterwards
    Prontidao prontidao = Prontidao::Nenhuma;
};

// The screen's state that a reading of the generic parser looks at.
struct EntradaLeituraGenerica {
    bool pesando = false;          // a weighing is open
    bool estavel = false;          // the parser's PesoEstavel
    double bruto = 0;              // the parser's Peso
    double taraMostrada = 0;       // the number shown as the tare (Label19), absolute value
    Taras taras;                   // the tare edits, for T
    double pesoMinimoBalanca = 0;  // PesoMinimoBalanca
    bool novaPesagem = false;      // Nova_Pesagem
    bool validarNovaPesagem = false; // v_validar_nova_pesagem
    double ultimoPesoRegistrado = 0; // Peso of the order's newest weighing (0 without one)
};

// The generic reader (the parser's stability flag is trusted):
//  * weighing open, stable: net = gross - the tare shown; red below 0, else green. A gross of 0 or
//    less stops there. Otherwise Peso_Gravar := net; after a label read (validarNovaPesagem) the
//    weighing is new exactly when the net and the last recorded weight differ to the cent. Ready
//    when new and the net is above 0, else not ready.
//  * weighing open, unstable: net = gross - T; yellow from the minimum weight up, else red; a net
//    of 1 kg or less, or not above the minimum, arms Nova_Pesagem (the piece was taken off). Not
//    ready.
//  * no weighing open: the live gross and gross - T are shown in the neutral colour (the display
//    never keeps an older weight); a gross minus the tares without the recipient that is not above
//    the minimum arms Nova_Pesagem.
ResultadoLeitura LeituraGenerica(const EntradaLeituraGenerica& e);

// The comparison of the fixed-model reader: the last two stable readings (the screen's contador,
// nPeso1, nPeso2 and nPeso3; nPeso3 is only reset). A restart sets the readings to 1, 2 and 3;
// leituras counts the stable readings since then, so that a first reading of exactly 2 kg is not
// taken for two equal ones.
struct ComparacaoFixa {
    int contador = 0;
    double nPeso1 = 1;
    double nPeso2 = 2;
    double nPeso3 = 3;
    int leituras = 0;
    void reinicia() { *this = ComparacaoFixa{}; }
    bool operator==(const ComparacaoFixa&) const = default;
};

struct EntradaLeituraFixa {
    bool pesando = false;
    devices::LeituraModelo leitura;  // mark and weight text cut out of the packet
    QString caracterEstab;           // the station's stable mark
    int decimais = 2;                // the order list's numero_decimais
    double taraTotal = 0;            // T
    double taraMostrada = 0;         // the number shown as the tare (Label19), absolute value
    double pesoMinimoBalanca = 0;
    bool novaPesagem = false;
};

// The fixed-model reader. With no weighing open a weight text that converts is only shown, in the
// neutral colour, and nothing else happens. With a weighing open a weight text that converts is
// shown (gross, gross - T): green when stable, yellow when not, red below the minimum. An unstable packet (also one without a frame) restarts the comparison and arms
// Nova_Pesagem; a stable one below 1 kg does the same. A stable weight above 0 becomes
// Peso_Gravar (minus the tare shown) and enters the comparison: ready when Nova_Pesagem is set,
// the net is above 0 and the last two stable weights (both read since the last restart) are
// equal.
ResultadoLeitura LeituraFixa(const EntradaLeituraFixa& e, ComparacaoFixa& comparacao);

// ---- The scale's signal, the weight window and what is typed by hand ----------------------

// Whether a weight from the scale may not be confirmed for want of the scale's signal: the weight
// comes from the scale (scale modes 0 and 3, not typed with "Pesagem Manual"), its session is in
// use and it has no signal (a one-packet scale: its port is lost; an open one can always be asked).
bool BalancaSemSinal(int modo, bool pesagemManual, bool prix, devices::EstadoDispositivo sinal);
// What F5 says then.
QString MensagemBalancaSemSinal();

// The product's weight window: minimum = LIMITE_PESO_MINIMO % of the mean weight (PESO_BRUTO),
// maximum = the mean weight plus LIMITE_PESO_MAXIMO % of it. None without a mean weight.
struct JanelaPeso {
    bool existe = false;
    double minimo = 0;
    double maximo = 0;
};
JanelaPeso JanelaDoProduto(double pesoMedio, double limiteMinimoPct, double limiteMaximoPct);
// "20.80 - 62.40 kg" (empty without a window).
QString FormataJanela(const JanelaPeso& j);

// The station's bounds of what is typed by hand: a typed weight above 0 and at most the station's
// maximum; each tare (and their sum) at least 0 and below that maximum. The first rule broken, as
// the message that refuses it; empty when everything is within bounds. A negative tare is left to
// the tare fields and the recording, which refuse it with their own texts.
QString RecusaLimitesManuais(bool pesoDigitado, double peso, const Taras& taras, double maximo);
// The message of a tare field at or above the maximum ("" when it is below).
QString RecusaTaraMaxima(const QString& nomeTara, double tara, double maximo);

// ---- Set-up rules -------------------------------------------------------------------------

// Entry-mode items of the screen's radio group.
enum ItemFormaEntrada { feNenhum = -1, feBalanca = 0, feManual = 1, feLeitor = 2, feLeitorBalanca = 3 };

// The mode the screen starts in, from the line's FORMA_ENTRADA_PADRAO (null or 'B' scale, 'M'
// manual, 'L' reader, 'A' reader and scale; another value keeps the current item) and whether the
// order has a slaughter date (then scale and manual become reader).
int FormaEntradaInicial(const QVariant& formaEntradaPadrao, bool temDataAbate, int itemAtual);

// The operator's manual permission: manual entry needs PERMITE_PESAGEM_DESOSSA_MANUAL = 1 and
// PESAGEM_DESOSSA_MANUAL = 1; without it a manual item falls back to scale.
struct ModoComPermissao {
    int item = feNenhum;
    bool manualHabilitado = false;
    bool operator==(const ModoComPermissao&) const = default;
};
ModoComPermissao AplicaPermissaoManual(int item, const QVariant& permiteManual, const QVariant& pesagemManual);

// The totals panels after a change of order or product.
struct PaineisTotais {
    bool op = true;              // pnlTotalOP
    bool dia = true;             // pnlTotalDIA
    bool quantidadeProduto = true; // quantity and unit fields of pnlTotalProduto
    QString unidadePesoProduto;  // caption of the product panel's weights
    bool operator==(const PaineisTotais&) const = default;
};
// Tables of origin 'I' show only the product's weights, in the product's unit; other origins show
// every panel in "KG", the day panel only for origin 'P'.
PaineisTotais RegraPaineisTotais(const QString& origem, const QString& unidadeRegistradaProduto);

// ---- Racks and pieces ---------------------------------------------------------------------

// A new count of pieces on the hook rack may not drop below the labels already read.
bool ContagemGancheiraAceita(int novaQuantidade, int etiquetasLidas);

// Pieces in one weighing: the pieces on the rack when a rack is used; else, in manual mode with
// the quantity panel shown, the typed quantity truncated (1 when it is 0 or less); else 1.
int QuantidadePecas(bool gancheira, int pecasGancheira, int modo, bool quantidadeManualVisivel,
                    double quantidadeManual);

} // namespace weighing
