#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The print spooler (CUPS, through libcups): the destinations in the spooler's order and one job
// per document. Every exchange with the scheduler is bounded: connecting and each request give up
// after the time given, so no station waits on a scheduler that does not answer. The scheduler is
// the one the process's clients use (CUPS_SERVER, client.conf, or the local default).
namespace labels::cups {

// The destinations (printers and classes) in the spooler's order, and the default one ("" when
// there is none or the scheduler cannot be reached).
QStringList Destinos(int limiteMs);
QString DestinoPadrao(int limiteMs);

// Formats of a job's document.
inline constexpr const char* kRaw = "application/vnd.cups-raw";
inline constexpr const char* kPdf = "application/pdf";

// The step at which a job failed.
enum class Falha {
    Nenhuma,
    Impressora,  // no scheduler, or no destination of that name
    Criar,       // the job was not created (a queue that refuses jobs, a stopped scheduler)
    Transferir,  // the document did not reach the scheduler
    Escalonar,   // the scheduler did not take the finished document
};

struct Resultado {
    Falha falha = Falha::Nenhuma;
    int codigo = 0;   // the IPP status of the failure (CUPS's code), 0 on success
    QString texto;    // CUPS's own text of the failure
    int trabalho = 0; // the job's id on success
    bool ok() const { return falha == Falha::Nenhuma; }
};

// Queues one document of the given format on the destination as one job. A job created but not
// completed is cancelled, so nothing half-sent stays queued.
Resultado EnviaTrabalho(const QString& destino, const QByteArray& dados, const char* formato,
                        const QString& titulo, int limiteMs);

} // namespace labels::cups
