/*
 * Simulates a scale. A timer calls envia, which takes proximoQuadro and writes it to the line. In
 * the one-packet protocol the timer is never started, and recebe sends a packet for each request
 * byte instead. comando turns text control lines into the setters, which change the weight, motion
 * and pause state that proximoQuadro reads.
 */
#include "SimuladorBalanca.h"

#include <cmath>

namespace devsim {

// The generator is seeded from semente, so the same seed repeats the same sequence of moving
// weights.
SimuladorBalanca::SimuladorBalanca(LinhaSimulada* linha, const Config& config, QObject* parent)
    : QObject(parent), linha_(linha), config_(config), peso_(config.peso), gerador_(config.semente)
{
    connect(&timer_, &QTimer::timeout, this, &SimuladorBalanca::envia);
    connect(linha_, &LinhaSimulada::recebido, this, &SimuladorBalanca::recebe);
}

void SimuladorBalanca::inicia()
{
    if (prix())
        return;
    timer_.setTimerType(Qt::PreciseTimer);
    // The interval is 1000/taxa ms, with taxa clamped to 0.1–1000. For example, 10 gives 100 ms
    // and 3 gives 333 ms. Calling this again restarts the timer with the new interval.
    timer_.start(int(std::lround(1000.0 / qBound(0.1, config_.taxa, 1000.0))));
}

void SimuladorBalanca::definePeso(double peso)
{
    peso_ = peso;
    // Starts the countdown of unstable packets that proximoQuadro works through.
    instaveis_ = config_.acomodacao;
}

void SimuladorBalanca::defineMovendo(bool movendo)
{
    movendo_ = movendo;
}

void SimuladorBalanca::definePausa(bool pausa)
{
    pausa_ = pausa;
}

QString SimuladorBalanca::comando(const QString& linhaDada)
{
    const QStringList partes = linhaDada.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return {};
    const QString c = partes.first().toLower();
    // A comma counts as a decimal point, so "12,5" reads as 12.5.
    auto numero = [](const QString& t, bool* ok) { return QString(t).replace(u',', u'.').toDouble(ok); };
    bool ok = false;
    if (c == QStringLiteral("peso") && partes.size() == 2) {
        const double p = numero(partes.at(1), &ok);
        if (!ok)
            return QStringLiteral("? peso inválido");
        definePeso(p);
        return QStringLiteral("peso %1").arg(p);
    }
    // A lone number sets the weight. A negative weight is accepted and is sent as a field of
    // dashes.
    const double p = numero(c, &ok);
    if (ok && partes.size() == 1) {
        definePeso(p);
        return QStringLiteral("peso %1").arg(p);
    }
    if (c == QStringLiteral("zero")) {
        definePeso(0);
        return QStringLiteral("peso 0");
    }
    if (c == QStringLiteral("move") || c == QStringLiteral("instavel") || c == QStringLiteral("instável")) {
        defineMovendo(true);
        return QStringLiteral("movendo");
    }
    if (c == QStringLiteral("estavel") || c == QStringLiteral("estável") || c == QStringLiteral("para")) {
        defineMovendo(false);
        return QStringLiteral("estável");
    }
    if (c == QStringLiteral("pausa")) {
        definePausa(true);
        return QStringLiteral("pausa");
    }
    if (c == QStringLiteral("continua")) {
        definePausa(false);
        return QStringLiteral("continua");
    }
    if (c == QStringLiteral("taxa") && partes.size() == 2) {
        const double t = numero(partes.at(1), &ok);
        if (!ok || t <= 0)
            return QStringLiteral("? taxa inválida");
        config_.taxa = t;
        // The new rate takes effect at once only if the timer is running. Before inicia, or in the
        // one-packet protocol, it is only stored.
        if (timer_.isActive())
            inicia();
        return QStringLiteral("taxa %1").arg(t);
    }
    return QStringLiteral("? comando desconhecido: ") + linhaDada.trimmed();
}

QByteArray SimuladorBalanca::proximoQuadro()
{
    // With acomodacao 3, the three packets after definePeso are unstable and the fourth is stable.
    bool estavel = !movendo_ && instaveis_ <= 0;
    double lido = peso_;
    if (!estavel) {
        if (instaveis_ > 0)
            --instaveis_;
        // Moving: within half a percent of the weight (at least 50 g), never below zero.
        const double amplitude = qMax(std::fabs(peso_) * 0.005, 0.05);
        // For 20 kg the reading stays within 19.9–20.1. For 2 kg it stays within 1.95–2.05.
        lido = qMax(0.0, peso_ + std::uniform_real_distribution<double>(-amplitude, amplitude)(gerador_));
    }
    return MontaQuadro(config_.formato, config_.registro, lido, estavel, config_.ponto);
}

void SimuladorBalanca::envia()
{
    // While paused the timer keeps firing but nothing is sent.
    if (pausa_)
        return;
    const QByteArray q = proximoQuadro();
    linha_->envia(q);
    emit enviado(q);
}

void SimuladorBalanca::recebe(const QByteArray& dados)
{
    if (!prix() || pausa_)
        return;
    // Each matching byte gets one packet, so two request bytes in one read get two packets.
    const char comando = char(config_.registro.ComandoLeituraPrix);
    for (const char b : dados)
        if (b == comando)
            envia();
}

} // namespace devsim
