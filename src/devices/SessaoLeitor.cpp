/*
 * Wraps one serial barcode reader: its port feeds the packet splitter, whose packets are
 * re-emitted as codigo with no parsing. A VigiaPorta watches the port from construction on; its
 * callbacks close the port and drop a partial code on loss, and reopen it with whatever settings
 * the port holds. The state moves only through mudaEstado: ComSinal while open, Perdido during
 * retries, Fechado otherwise.
 */
#include "SessaoLeitor.h"

#include "Portas.h"

#include <QSerialPort>

namespace devices {

SessaoLeitor::SessaoLeitor(QObject* parent) : QObject(parent)
{
    porta_ = new QSerialPort(this);
    porta_->setObjectName(QStringLiteral("ComPortLeitor"));
    separador_ = new ComDataPacket(this);
    separador_->setObjectName(QStringLiteral("DataPacketLeitor"));
    connect(separador_, &ComDataPacket::packet, this, &SessaoLeitor::codigo);

    vigia_ = new VigiaPorta(this);
    vigia_->vigiaSerial(porta_);
    vigia_->setFecha([this] {
        if (porta_->isOpen())
            porta_->close();
        // A partial code from before the loss is dropped so it is not joined to the first code
        // read after reopening.
        separador_->limpa();
    });
    vigia_->setReabre([this] {
        if (!porta_->open(QIODevice::ReadWrite))
            return Reabertura::Falhou;
        porta_->clear(QSerialPort::AllDirections);
        return Reabertura::Aberta;
    });
    connect(vigia_, &VigiaPorta::perdeu, this, [this] { mudaEstado(EstadoDispositivo::Perdido); });
    connect(vigia_, &VigiaPorta::reabriu, this, [this] { mudaEstado(EstadoDispositivo::ComSinal); });
}

SessaoLeitor::~SessaoLeitor() { vigia_->para(); }

bool SessaoLeitor::abre(const TParametrizacaoPeriferico& registro)
{
    // Retries left from a previous opening stop before the new one.
    vigia_->para();
    const bool aberta = AbrePortaLeitor(porta_, separador_, registro);
    if (aberta) {
        vigia_->aberta();
        mudaEstado(EstadoDispositivo::ComSinal);
        return true;
    }
    mudaEstado(EstadoDispositivo::Fechado);
    // AbrePortaLeitor sets the port up only when the port exists: a parametrised reader whose
    // device is missing now gets its settings here, so that the retries open the right device
    if (registro.Parametrizado && !registro.PortaComunicacaoLeitor.trimmed().isEmpty()) {
        PreparaPortaLeitor(porta_, separador_, registro);
        // perde closes the still-closed port, sets Perdido through perdeu and schedules quiet
        // retries.
        vigia_->perde();
    }
    return false;
}

bool SessaoLeitor::reabre()
{
    // Unlike abre, a failure here starts no retries; the state stays Fechado.
    vigia_->para();
    FechaPorta(porta_);
    separador_->setComPort(porta_);
    if (!porta_->open(QIODevice::ReadWrite)) {
        mudaEstado(EstadoDispositivo::Fechado);
        return false;
    }
    porta_->clear(QSerialPort::AllDirections);
    vigia_->aberta();
    mudaEstado(EstadoDispositivo::ComSinal);
    return true;
}

void SessaoLeitor::fecha()
{
    vigia_->para();
    // The watcher is stopped first, so no retry reopens the port afterwards.
    FechaPorta(porta_);
    mudaEstado(EstadoDispositivo::Fechado);
}

void SessaoLeitor::suspende() { SuspendeLeituraPorta(separador_); }

void SessaoLeitor::libera() { LiberaLeituraPorta(porta_, separador_); }

void SessaoLeitor::mudaEstado(EstadoDispositivo e)
{
    if (e == estado_)
        return;
    estado_ = e;
    emit estadoMudou(e);
}

} // namespace devices
