#pragma once

#include "LinhaSimulada.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace devsim {

// A serial barcode reader on a simulated line: each code goes out between the start and stop
// texts of the station (StringInicioLeitor, StringFimLeitor), as 8-bit text.
class SimuladorLeitor : public QObject {
    Q_OBJECT
public:
    SimuladorLeitor(LinhaSimulada* linha, const QString& inicio, const QString& fim, QObject* parent = nullptr);

    void envia(const QString& codigo);
    // Sends the code every intervalo ms, vezes times (0 = without end).
    void repete(const QString& codigo, int intervaloMs, int vezes);
    QByteArray pacote(const QString& codigo) const;

signals:
    void enviado(const QByteArray& pacote);
    void terminou();

private:
    LinhaSimulada* linha_;
    QString inicio_;
    QString fim_;
    QTimer timer_;
    QString codigo_;
    int restantes_ = 0;
};

} // namespace devsim
