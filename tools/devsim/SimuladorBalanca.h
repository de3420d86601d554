#pragma once

#include "LinhaSimulada.h"
#include "QuadrosBalanca.h"

#include "devices/ParametrizacaoPeriferico.h"

#include <QObject>
#include <QTimer>

#include <random>

namespace devsim {

// A scale on a simulated line. It sends the packet of its format at a steady rate: the weight it
// holds, stable, or a weight that moves (unstable) after a change or while asked to move. With the
// one-packet protocol (protocoloBalancaPrix = 1) it sends nothing by itself and answers each
// weight request (the character whose code is ComandoLeituraPrix) with one packet.
class SimuladorBalanca : public QObject {
    Q_OBJECT
public:
    struct Config {
        FormatoBalanca formato = FormatoBalanca::Generico;
        devices::TParametrizacaoPeriferico registro = PadraoFormato(FormatoBalanca::Generico);
        double peso = 12.5;
        double taxa = 10;       // packets per second
        bool ponto = true;      // weight field printed with its decimal point
        int acomodacao = 3;     // unstable packets after a change of weight
        quint32 semente = 1;
    };

    SimuladorBalanca(LinhaSimulada* linha, const Config& config, QObject* parent = nullptr);

    void inicia();
    // A new weight: a few unstable packets, then stable.
    void definePeso(double peso);
    // Keeps moving around the weight (unstable) until released.
    void defineMovendo(bool movendo);
    // Stops and resumes sending (a scale switched off).
    void definePausa(bool pausa);
    // One control line: "peso 12.5" (or just "12.5"), "zero", "move", "estavel", "pausa",
    // "continua", "taxa 20". Answers what it did, or an error text starting with "?".
    QString comando(const QString& linha);

    double peso() const { return peso_; }
    bool prix() const { return config_.registro.protocoloBalancaPrix == 1; }
    const Config& config() const { return config_; }

    // The next packet, advancing the motion (what the timer sends).
    QByteArray proximoQuadro();

signals:
    void enviado(const QByteArray& quadro);

private:
    void envia();
    void recebe(const QByteArray& dados);

    LinhaSimulada* linha_;
    Config config_;
    QTimer timer_;
    double peso_;
    int instaveis_ = 0;
    bool movendo_ = false;
    bool pausa_ = false;
    std::mt19937 gerador_;
};

} // namespace devsim
