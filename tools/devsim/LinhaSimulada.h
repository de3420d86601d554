#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace devsim {

// The device side of a line: a pseudo-terminal of its own (the station opens the other end
// through a link), an existing terminal (one end of a socat pair), or a TCP port on which the
// station connects (network scales). Bytes written go to the station; bytes the station writes
// arrive through recebido().
class LinhaSimulada : public QObject {
    Q_OBJECT
public:
    explicit LinhaSimulada(QObject* parent = nullptr);
    ~LinhaSimulada() override;

    // Creates a pseudo-terminal and a symbolic link at link to its station end (a link already
    // there is replaced; any other file is not). The link goes away with the object.
    bool abrePty(const QString& link, QString* erro);
    // Opens an existing terminal device (for instance the peer end of a socat pair).
    bool abreDispositivo(const QString& caminho, QString* erro);
    // Listens on a TCP port (0 = any free port); every connected station receives what is sent.
    bool escutaTcp(const QHostAddress& endereco, quint16 porta, QString* erro);

    QString descricao() const { return descricao_; }
    quint16 portaTcp() const;
    int clientes() const { return int(clientes_.size()); }

    void envia(const QByteArray& dados);

signals:
    void recebido(const QByteArray& dados);
    void clienteConectado();

private:
    void leFd();
    void fecha();

    int fd_ = -1;          // pty master or terminal device
    int escravo_ = -1;     // our own handle on the pty's station end (keeps it alive)
    QString link_;
    QString escravoNome_;
    QSocketNotifier* leitura_ = nullptr;
    QTcpServer* servidor_ = nullptr;
    QList<QTcpSocket*> clientes_;
    QString descricao_;
};

} // namespace devsim
