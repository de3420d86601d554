#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// The workstation's peripheral parameters: its scales (serial or network), barcode readers, pH
// reader, carcass classifier, printers and flags, as KORVA_PCP.PARAMETRO_BALANCA (the station,
// one row per station and company) and one of its PARAMETRO_BALANCA_ITEM rows (one per scale)
// describe them. Other modules of the suite share the record and its tables, so every field is
// loaded even where this module never reads it.
namespace devices {

enum TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum TControleFluxo { cfNenhum, cfHardware, cfSoftware };

// Parity and flow control by the stored name, compared in upper case (accents included):
// "NENHUM", "PAR", "ÍMPAR", "MARCA"; any other parity text, an empty one included, is space parity.
// "NENHUM", "HARDWARE", "SOFTWARE"; any other flow-control text is none.
TParidadePeriferico ParidadePorNome(const QString& nome);
TControleFluxo ControleFluxoPorNome(const QString& nome);
// The stored names of the values (the first of each list above; space parity is "ESPAÇO").
QString NomeParidade(TParidadePeriferico p);
QString NomeControleFluxo(TControleFluxo c);

// The characters "0" to "9" of the text, in order; everything else is dropped.
QString SomenteDigitos(const QString& texto);

struct TParametrizacaoPeriferico {
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    QString Balanca;                 // scale model name, upper case
    QString TipoRotinaBalanca;       // "G" = generic parser, anything else = fixed-model reader
    QString PortaComunicacao;        // scale port: "COM3" (upper case) or a device path as stored
    int TempoEspera = 0;             // ms between two readings handed to the screen
    int TempoSemSinal = 1000;        // ms without a packet after which the scale has no signal
                                     // (0: no check, for a scale that sends only on change)
    QString CaracterEstab;           // the scale's "stable" mark, one character
    QString CaracterOsc;
    QString MascaraStringPeso;
    int UtilizaEstabilizacaoBalanca = 1;
    int UtilizaEstabilizacaoBalancao = 1;
    int TamanhoBuffer = 0;
    int TamanhoString = 0;           // length of the weight field
    int NumeroDecimais = 0;          // implied decimals of the weight field
    int CaracterInicio = 0;          // character code that starts a scale packet, 0 = none
    int CaracterFim = 0;             // character code that ends a scale packet, 0 = none
    int PosicoesInicioPeso = 0;      // 1-based position of the weight field
    int PosicoesInicioEstab = 0;     // 1-based position of the stability mark
    int QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    int BitsSegundos = 0;
    int BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
    int IntervaloPeso = 0;

    QString PortaComunicacaoLeitor;
    QString TipoLeitor;              // "S" serial reader, "L" reader typing into the label field
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int BitsSegundosLeitor = 0;
    int BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = ppNenhum;
    TControleFluxo ControleFluxoLeitor = cfNenhum;
    int EnviarFeedBackLeitorSerial = 0;

    int FormaEnvioPeso = 0;
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;

    int AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int BitsSegundosLeitor2 = 0;
    int BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = cfNenhum;
    int EnviarFeedBackLeitorSerial2 = 0;

    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    int BitsSegundosLeitorPH = 0;
    int BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = cfNenhum;
    int TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int TamanhoMedicaoPH = 0;
    int PosicaoInicioMedicaoPH = 0;
    int NumeroDecimaisMedicaoPH = 0;

    bool UsaSpoolImpressaoEtiqueta = false;
    int TerminalSemPortaSerial = 0;  // non-zero: the station has no serial scale port
    int utilizaRFID = 0;

    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    int EquipClasBitsSegundos = 0;
    int EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = ppNenhum;
    TControleFluxo EquipClasControleFluxo = cfNenhum;
    int PosicaoInicialToucinho = 0;
    int TamanhoToucinho = 0;
    int PosicaoInicialLombo = 0;
    int TamanhoLombo = 0;
    int PosicaoCarneMagra = 0;
    int TamanhoCarneMagra = 0;

    int ComandoLeituraPrix = 0;      // code of the character that asks a one-packet scale for a weight
    int protocoloBalancaPrix = 0;    // 1 = the scale sends one packet per weighing, confirmed at once
    int trocarProdBalancaZerada = 0;
    int protocoloCapturaPeso = 0;
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;      // "S" serial, "I" network
    QString balancaIP;
    int balancaIpPorta = 0;
    int terminalDIF = 0;
    int detectar_porta_serial = 0;   // 1 = search the scale's serial port
    double PesoMaximoManual = 1000;  // kg: the largest weight typed by hand, and the limit of a tare
    QVariant id_parametro_balanca_item = 0;
    QVariant id_parametro_balanca = 0;
};

// The record's fields by name, for tools and settings files that name them ("PosicoesInicioPeso=2").
// Names compare without regard to case. Texts take the value as given, numbers must convert,
// parity and flow control go by name (or by their number in the lists above), booleans take
// 0/1/true/false.
struct CampoParametrizacao {
    const char* nome;
    std::function<bool(TParametrizacaoPeriferico&, const QString&)> define;
    std::function<QString(const TParametrizacaoPeriferico&)> valor;
};
const std::vector<CampoParametrizacao>& CamposParametrizacao();
const CampoParametrizacao* CampoPorNome(const QString& nome);

} // namespace devices
