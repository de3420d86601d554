#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The generic scale-string parser: one text the scale sent (a packet cut out of the serial stream,
// or what a network scale delivered in one read) becomes a weight and a stability flag. It keeps
// the previous reading, so a scale without a stability mark can be judged stable by repetition.
// Pure code: no widgets, no database, no clock.
namespace devices {

class TBalanca {
public:
    TBalanca() = default;

    // Settings, written by the owner before the first text (ConfiguraBalancaGenerica copies them
    // from the station record whenever a scale is chosen). Changing them keeps the reading state.
    int PosicaoCaracterEstabilizacao = 0;  // 1-based position of the mark in the cleaned text
    QString CaracterPesoEstavel;           // the mark that means "stable"
    int PosicaoInicioPeso = 0;             // 1-based position of the weight field in the cleaned text
    int TamanhoPeso = 0;                   // length of the weight field
    int CasasDecimaisPeso = 0;             // implied decimals of the weight field
    int UtilizaEstabilizacaoBalanca = 0;   // 1 = stability from the mark, 0 = by repetition
    int QuantidadeVerificacoesPeso = 0;    // repetitions that make a weight stable (without a mark)
    bool UtilizaProtocoloPrt1 = false;     // one packet per weighing: every reading is stable

    // Capture modes this system never switches on; they stay 0 or empty and change nothing.
    int ProtocoloCapturaPeso = 0;
    QString StringSerial;
    int CaracterInicioString = 0;
    QDateTime UltimaLeituraBalanca;
    int TamanhoBuffer = 0;
    int FormaEnvioPeso = 0;
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;
    double PesoAnteriorChecagem = 0;
    int QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0;

    // Reads one text the scale sent; afterwards Peso, PesoEstavel and StringProcessada describe
    // the reading. Never throws and reports nothing: a text it cannot read leaves the previous
    // weight in place (which counts as a repetition).
    void processarString(const QString& stringBalanca);
    void processarString(const QVariant& stringBalanca) { processarString(stringBalanca.toString()); }

    double Peso() const { return Peso_; }
    bool PesoEstavel() const { return PesoEstavel_; }
    bool StringProcessada() const { return StringProcessada_; }
    double PesoAnterior() const { return PesoAnterior_; }
    bool PesoEstavelAnterior() const { return PesoEstavelAnterior_; }
    int QuantidadeVezesPesoVerificado() const { return QuantidadeVezesPesoVerificado_; }

    // The weight of a text's field, or the previous weight when the field is not a number (the
    // step of processarString that reads the weight, on its own for tools and tests).
    double ExtraiPeso(const QString& textoLimpo) const;

private:
    double PesoAnterior_ = 0;
    double Peso_ = 0;
    bool PesoEstavel_ = false;
    bool StringProcessada_ = false;
    bool PesoEstavelAnterior_ = false;
    int QuantidadeVezesPesoVerificado_ = 0;
};

// The text with every carriage return and line feed removed, wherever they stand.
QString LimpaStringBalanca(const QString& texto);

struct TParametrizacaoPeriferico;
// The parser's eight settings from the station record (what the screens' ConfiguraBalancaGenerica
// copies whenever a scale is chosen): mark position and mark, weight position, length and
// decimals, use of the mark, repetitions, and the one-packet protocol (protocoloBalancaPrix = 1).
void ConfiguraBalancaGenerica(TBalanca& balanca, const TParametrizacaoPeriferico& registro);

} // namespace devices
