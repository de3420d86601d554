/*
 * Simulates a reader that wraps each code between inicio_ and fim_ and sends it as Latin-1 on the
 * line. repete sends the same code on a timer and counts down the remaining sends.
 */
#include "SimuladorLeitor.h"

namespace devsim {

SimuladorLeitor::SimuladorLeitor(LinhaSimulada* linha, const QString& inicio, const QString& fim, QObject* parent)
    : QObject(parent), linha_(linha), inicio_(inicio), fim_(fim)
{
    connect(&timer_, &QTimer::timeout, this, [this] {
        envia(codigo_);
        // A count of 0 or less repeats forever. A count of 3 sends three times, then stops and
        // emits terminou.
        if (restantes_ > 0 && --restantes_ == 0) {
            timer_.stop();
            emit terminou();
        }
    });
}

QByteArray SimuladorLeitor::pacote(const QString& codigo) const
{
    return (inicio_ + codigo + fim_).toLatin1();
}

void SimuladorLeitor::envia(const QString& codigo)
{
    const QByteArray p = pacote(codigo);
    linha_->envia(p);
    emit enviado(p);
}

void SimuladorLeitor::repete(const QString& codigo, int intervaloMs, int vezes)
{
    codigo_ = codigo;
    restantes_ = vezes;
    // The first send comes after one interval, not at once. The interval is at least 1 ms.
    timer_.start(qMax(intervaloMs, 1));
}

} // namespace devsim
