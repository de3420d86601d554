#include "ComDataPacket.h"

#include <QIODevice>

namespace devices {

ComDataPacket::ComDataPacket(QObject* parent) : QObject(parent)
{
    silencio_.setSingleShot(true);
    silencio_.setInterval(50);
    connect(&silencio_, &QTimer::timeout, this, [this] {
        cortador_.descarrega([this](const QByteArray& p) { fila_.append(p); });
        entregaFila();
    });
}

ComDataPacket::~ComDataPacket() = default;

void ComDataPacket::setComPort(QIODevice* port)
{
    if (conexao_)
        disconnect(conexao_);
    port_ = port;
    cortador_.limpa();
    silencio_.stop();
    if (port)
        conexao_ = connect(port, &QIODevice::readyRead, this, &ComDataPacket::lePorta);
}

void ComDataPacket::setStartString(const QString& s)
{
    cortador_.setInicio(s.toLatin1());
}

void ComDataPacket::setStopString(const QString& s)
{
    cortador_.setFim(s.toLatin1());
}

void ComDataPacket::lePorta()
{
    // Everything the port holds, also what arrived while a slot of ours let events run: the port
    // does not signal again for bytes that came in during its own signal, so a single read could
    // leave the newest packet unread until the device sends more.
    QPointer<ComDataPacket> vivo(this);
    while (vivo && port_ && port_->bytesAvailable() > 0) {
        const QByteArray dados = port_->readAll();
        if (dados.isEmpty())
            break;
        alimenta(dados);
    }
}

void ComDataPacket::limpa()
{
    cortador_.limpa();
    fila_.clear();
    silencio_.stop();
}

void ComDataPacket::alimenta(const QByteArray& dados)
{
    if (suspenso_ || dados.isEmpty())
        return;
    cortador_.alimenta(dados, [this](const QByteArray& p) { fila_.append(p); });
    if (!cortador_.inicio().isEmpty() && cortador_.fim().isEmpty() && cortador_.dentroDePacote())
        silencio_.start();
    entregaFila();
}

void ComDataPacket::entregaFila()
{
    if (entregando_)
        return; // the outer call goes on with the queue
    entregando_ = true;
    // A slot may detach, suspend or delete the splitter: check before every packet.
    QPointer<ComDataPacket> vivo(this);
    while (vivo && !fila_.isEmpty()) {
        if (suspenso_) {
            fila_.clear();
            break;
        }
        const QByteArray p = fila_.takeFirst();
        emit packet(QString::fromLatin1(p));
    }
    if (vivo)
        entregando_ = false;
}

QString DelimitadorBalanca(int codigo)
{
    if (codigo <= 0 || codigo > 255)
        return {};
    return QString(QChar(codigo));
}

} // namespace devices
