/*
 * Provides the device end of a line in one of three modes. Each opener first calls fecha, so
 * opening again replaces the previous line. In pty and device mode a read notifier on fd_ drives
 * leFd, which drains the descriptor and emits recebido once per burst. In TCP mode each accepted
 * socket emits recebido by itself. envia writes the same bytes to every TCP client and to fd_,
 * whichever exist.
 */
#include "LinhaSimulada.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace devsim {

namespace {

QString erroSistema(const QString& o_que)
{
    // Reads errno, so it must be called right after the failing call, before anything else changes
    // it.
    return o_que + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

void modoBruto(int fd)
{
    termios t {};
    if (tcgetattr(fd, &t) == 0) {
        // cfmakeraw turns off echo, line editing and character translation, so bytes pass through
        // unchanged. If tcgetattr fails, for example on a non-terminal, the modes are left as they
        // were.
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
}

// What the station's end of the line still holds unread, beyond which nobody is reading it.
constexpr int kNaoLidoMaximo = 256;

} // namespace

LinhaSimulada::LinhaSimulada(QObject* parent) : QObject(parent) {}

LinhaSimulada::~LinhaSimulada()
{
    fecha();
}

void LinhaSimulada::fecha()
{
    // The notifier is deleted before its descriptor is closed, so it never watches a closed fd.
    delete leitura_;
    leitura_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    if (escravo_ >= 0)
        ::close(escravo_);
    fd_ = escravo_ = -1;
    // The link is removed only if it still points at this pty's station end. A link that now
    // points elsewhere is left alone.
    if (!link_.isEmpty() && QFileInfo(link_).symLinkTarget() == escravoNome_)
        QFile::remove(link_);
    link_.clear();
}

bool LinhaSimulada::abrePty(const QString& link, QString* erro)
{
    fecha();
    const QFileInfo info(link);
    // An existing regular file is refused. An existing symbolic link is replaced further down.
    if (info.exists() && !info.isSymLink()) {
        *erro = link + QStringLiteral(" já existe e não é um link");
        return false;
    }
    // O_NONBLOCK lets leFd read until EAGAIN. grantpt and unlockpt are needed before the station
    // end can be opened.
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
        *erro = erroSistema(QStringLiteral("pseudo-terminal"));
        fecha();
        return false;
    }
    escravoNome_ = QString::fromLocal8Bit(::ptsname(fd_));
    modoBruto(fd_); // on Linux this sets the station end's modes
    // Held open so the line stays up while no station has it open.
    escravo_ = ::open(escravoNome_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (escravo_ >= 0)
        modoBruto(escravo_);
    // The old link is removed only after the pty exists, so a failed pty leaves it in place.
    if (info.isSymLink())
        QFile::remove(link);
    // If this fails, fecha closes both ends. link_ is still empty at that point, so fecha removes
    // no link.
    if (::symlink(escravoNome_.toLocal8Bit().constData(), link.toLocal8Bit().constData()) != 0) {
        *erro = erroSistema(QStringLiteral("link ") + link);
        fecha();
        return false;
    }
    link_ = link;
    leitura_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(leitura_, &QSocketNotifier::activated, this, &LinhaSimulada::leFd);
    descricao_ = link + QStringLiteral(" -> ") + escravoNome_;
    return true;
}

bool LinhaSimulada::abreDispositivo(const QString& caminho, QString* erro)
{
    fecha();
    // O_NOCTTY keeps the device from becoming this process's controlling terminal.
    fd_ = ::open(caminho.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        *erro = erroSistema(caminho);
        return false;
    }
    // A device that is not a terminal is used without changing its modes.
    if (::isatty(fd_))
        modoBruto(fd_);
    leitura_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(leitura_, &QSocketNotifier::activated, this, &LinhaSimulada::leFd);
    descricao_ = caminho;
    return true;
}

bool LinhaSimulada::escutaTcp(const QHostAddress& endereco, quint16 porta, QString* erro)
{
    fecha();
    servidor_ = new QTcpServer(this);
    if (!servidor_->listen(endereco, porta)) {
        *erro = servidor_->errorString();
        return false;
    }
    connect(servidor_, &QTcpServer::newConnection, this, [this] {
        // Loops because one newConnection signal can stand for several waiting connections.
        while (QTcpSocket* s = servidor_->nextPendingConnection()) {
            clientes_ << s;
            // Bytes from all clients reach recebido the same way, so a receiver cannot tell which
            // client sent them.
            connect(s, &QTcpSocket::readyRead, this, [this, s] { emit recebido(s->readAll()); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                clientes_.removeAll(s);
                s->deleteLater();
            });
            emit clienteConectado();
        }
    });
    // serverPort reports the port actually bound, so a request for port 0 shows the chosen port.
    descricao_ = QStringLiteral("tcp %1:%2").arg(servidor_->serverAddress().toString()).arg(servidor_->serverPort());
    return true;
}

quint16 LinhaSimulada::portaTcp() const
{
    return servidor_ ? servidor_->serverPort() : 0;
}

void LinhaSimulada::leFd()
{
    char buf[1024];
    QByteArray dados;
    // Reads until the descriptor is empty, so one activation gives one recebido with everything
    // pending.
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            dados.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // The other end went away (a socat pair closed): stop listening, keep sending.
            if (leitura_)
                leitura_->setEnabled(false);
        }
        break;
    }
    if (!dados.isEmpty())
        emit recebido(dados);
}

void LinhaSimulada::envia(const QByteArray& dados)
{
    // In TCP mode fd_ is -1, so the function returns after the client writes.
    for (QTcpSocket* s : std::as_const(clientes_))
        s->write(dados);
    if (fd_ < 0)
        return;
    if (escravo_ >= 0) {
        // Nobody reads the station end: what it holds is stale, as on a line nobody listens to.
        int pendente = 0;
        // For example, 300 unread bytes on the station end is more than 256, so its input queue is
        // discarded. A station that opens later then sees fresh packets.
        if (::ioctl(escravo_, FIONREAD, &pendente) == 0 && pendente > kNaoLidoMaximo)
            ::tcflush(escravo_, TCIFLUSH);
    }
    qsizetype feito = 0;
    // The write is non-blocking, so a partial write continues from offset feito.
    while (feito < dados.size()) {
        const ssize_t n = ::write(fd_, dados.constData() + feito, size_t(dados.size() - feito));
        if (n > 0)
            feito += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // full or gone: the rest is lost, as on a real line
    }
}

} // namespace devsim
