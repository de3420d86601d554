#pragma once

#include "ComDataPacket.h"
#include "ParametrizacaoPeriferico.h"
#include "SessaoBalanca.h"
#include "VigiaPorta.h"

#include <QObject>
#include <QString>

class QSerialPort;

// A station's serial barcode reader as the screens and tools see it, without widgets: its port
// (ComPortLeitor) and packet splitter (DataPacketLeitor, codes without their delimiters), opened
// from the station record as AbrePortaLeitor does. A lost port (the adapter unplugged, a removed
// pseudo-terminal, a read error) is closed once and opened again every second or two with the
// settings it had; codes resume with no operator action. A reader is silent until a code is
// read, so it has no silence limit: open is ComSinal.
namespace devices {

class SessaoLeitor : public QObject {
    Q_OBJECT
public:
    explicit SessaoLeitor(QObject* parent = nullptr);
    ~SessaoLeitor() override;

    QSerialPort* porta() const { return porta_; }
    ComDataPacket* separador() const { return separador_; }

    // The reader port from the record (AbrePortaLeitor: its warnings, PORT.INI for a station
    // without parameters). A port named but missing now is retried quietly. Answers whether it
    // is open.
    bool abre(const TParametrizacaoPeriferico& registro);
    // Opens the port again with the settings it holds now (after the port set-up dialog).
    bool reabre();
    // Closes the port (settings stored in PORT.INI); no more retries.
    void fecha();
    // While a code is handled, what arrives is dropped; libera clears the port and any partial
    // code and takes codes again.
    void suspende();
    void libera();

    EstadoDispositivo estado() const { return estado_; }
    const VigiaPorta& vigia() const { return *vigia_; }
    VigiaPorta& vigia() { return *vigia_; }

signals:
    void codigo(const QString& codigo);
    void estadoMudou(devices::EstadoDispositivo estado);

private:
    void mudaEstado(EstadoDispositivo e);

    QSerialPort* porta_ = nullptr;
    ComDataPacket* separador_ = nullptr;
    VigiaPorta* vigia_ = nullptr;
    EstadoDispositivo estado_ = EstadoDispositivo::Fechado;
};

} // namespace devices
