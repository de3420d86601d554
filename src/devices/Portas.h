#pragma once

#include "ComDataPacket.h"
#include "Interacao.h"
#include "MapaPortas.h"
#include "ParametrizacaoPeriferico.h"

#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTcpSocket>
#include <QVariant>

// The station's ports: serial ports (scales, barcode readers) and client sockets (network
// scales), opened, tested, found and closed from the station record. A port object is either a
// QSerialPort or a QTcpSocket; the routines that take a QObject decide by its kind. The caller
// owns the port objects. Failures are reported in warning boxes (Interacao.h) and never stop the
// caller: the routines answer false and leave the port closed.
//
// A serial port object carries the port's name as the station stores it ("COM3", or a device
// path); DefineNomePorta sets it together with the device behind it (MapaPortas.h).
namespace devices {

// ---- names and settings ---------------------------------------------------------------------

void DefineNomePorta(QSerialPort* porta, const QString& nome);
QString NomePorta(const QSerialPort* porta);

// Baud rates a scale port and a reader port accept; any other value leaves the current rate.
const QList<int>& BaudsBalanca();
const QList<int>& BaudsLeitor();
// Applies the station's serial settings: the baud rate when it is in the list, data bits 5 to 8
// (others leave the current setting), stop bits (exactly 1: one; exactly 1.5: one and a half;
// anything else: two), parity and flow control.
void AplicaConfiguracaoSerial(QSerialPort* porta, int baud, int bitsDados, double bitsParada,
                              TParidadePeriferico paridade, TControleFluxo fluxo,
                              const QList<int>& baudsValidos);

// ---- settings store ("PORT.INI" in the temporary folder) -------------------------------------

// The module's temporary folder: the system's temporary folder followed by "CALVETRO/", created
// when missing; it ends with "/".
QString PastaTemporaria();
// Stores a serial port's settings in folder + file (folder: the trimmed argument, or the
// temporary folder when empty) under a section named after the port object (objectName, or
// "ComPort"): keys Port, BaudRate, DataBits, StopBits, Parity, FlowControl. Errors are ignored;
// other kinds of object are left alone.
void GravaConfiguracaoPorta(QObject* porta, const QString& pasta, const QString& arquivo);
// Loads those settings back into the port (name included); false when the file has none for it.
bool CarregaConfiguracaoPorta(QSerialPort* porta, const QString& pasta, const QString& arquivo);

// ---- opening and closing ---------------------------------------------------------------------

// Serial port, when open: stores its settings in "PORT.INI", clears both buffers and closes it.
// Client socket, when active: drops the connection. Errors are ignored.
void FechaPorta(QObject* porta);
// Whether the named port can be opened for reading and writing now. A port held open by another
// program, or by this one, counts as not existing.
bool PortaExiste(const QString& nome);
// Scale port. Serial: set from the record when it is parametrised (else from "PORT.INI"), opened
// when the record names a port that exists; answers whether it was opened. Socket: connection to
// balancaIP:balancaIpPorta started; answers false, the caller waits with AguardaConexao.
bool AbrePorta(QObject* porta, const TParametrizacaoPeriferico& registro);
// Waits for a socket's connection (2 x 300 ms, letting events run); warns when it is not up.
bool AguardaConexao(QTcpSocket* socket);
// The socket's connection to balancaIP:balancaIpPorta started, without waiting; answers false
// after the warning "Não foi possível abrir a porta de comunicação ..." when it cannot start (no
// address, an invalid TCP port, an immediate failure).
bool IniciaConexao(QTcpSocket* socket, const TParametrizacaoPeriferico& registro);
// The warning of a connection that did not come up: "Porta de Comunicação parametrizada
// "host:port" não existe ou está indisponível."
void AvisaConexaoIndisponivel(const QTcpSocket* socket);
// Barcode reader port with its splitter (start and stop texts of the record, delimiters removed
// from the codes); answers whether it was opened.
bool AbrePortaLeitor(QObject* porta, ComDataPacket* splitter, const TParametrizacaoPeriferico& registro);
// The reader port's settings from a parametrised record (name, baud rate of the reader table,
// bits, parity, flow) and the splitter on it with the record's start and stop texts, without
// opening it.
void PreparaPortaLeitor(QSerialPort* porta, ComDataPacket* splitter, const TParametrizacaoPeriferico& registro);

// ---- scale port detection --------------------------------------------------------------------

// Opens the port under name and polls it up to 31 times every 4 ms for at most 1024 characters;
// answers what was read ("" when nothing came or the port cannot be opened). The port stays open
// (closing it again before the next try does not store its settings).
QString TestaPortaBalanca(QSerialPort* porta, const QString& nome);
// When the record asks for it (detectar_porta_serial = 1): tries the port's current name, then
// "COM1".."COM20", leaves the port open on the first that answers, and stores a numbered port
// that differs from the record's through GravaPortaBalanca. When no port answered it warns and
// leaves the port closed, named after the last one tried.
void DetectaPortaBalanca(const TParametrizacaoPeriferico& registro, QSerialPort* porta);

// ---- while a port is in use -------------------------------------------------------------------

// Writes the one-character weight request of a one-packet scale (the character whose code is
// ComandoLeituraPrix) when the port is open; answers whether it was written.
bool EnviaComandoPrix(QSerialPort* porta, const TParametrizacaoPeriferico& registro);
// Suspends a reader while one of its codes is processed: whatever arrives meanwhile is dropped.
void SuspendeLeituraPorta(ComDataPacket* splitter);
// Releases it: clears the port's buffers and any partial packet, then delivers again.
void LiberaLeituraPorta(QSerialPort* porta, ComDataPacket* splitter);

// ---- small routines --------------------------------------------------------------------------

QString TrocaCaractere(const QString& texto, QChar de, QChar para);
// v when it is not null, else the default.
QVariant ValorOuPadrao(const QVariant& v, const QVariant& padrao);

} // namespace devices
