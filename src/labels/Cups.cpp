/*
 * Talks to the CUPS scheduler through libcups, with each public function opening its own Conexao
 * and closing it when the function returns. Destinos and DestinoPadrao only read destinations.
 * EnviaTrabalho first confirms that the destination exists, then creates a job, streams the
 * document in one write and finishes it. If any step after the job is created fails, it cancels
 * the job. Each failure records the step along with cupsLastError's code and text.
 */
#include "Cups.h"

#include <cups/cups.h>

#include <algorithm>

namespace labels::cups {

namespace {

// A connection of our own to the scheduler, closed when it goes. Its requests give up after the
// time left, so that a scheduler that stops answering cannot hang the caller.
class Conexao {
public:
    explicit Conexao(int limiteMs)
    {
        // A zero or negative limit still gives the connect a positive wait of 1 ms.
        int ms = std::max(1, limiteMs);
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, nullptr);
        if (http_)
            httpSetTimeout(http_, std::max(0.05, ms / 1000.0), &Conexao::desiste, this);
    }
    ~Conexao()
    {
        if (http_)
            httpClose(http_);
    }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    http_t* http() const { return http_; }

private:
    // libcups asks whether to keep waiting when a read or write has waited for the timeout.
    static int desiste(http_t*, void*) { return 0; }

    http_t* http_ = nullptr;
};

QString ultimoErro() { return QString::fromUtf8(cupsLastErrorString()); }

} // namespace

QStringList Destinos(int limiteMs)
{
    Conexao c(limiteMs);
    if (!c.http())
        return {};
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(c.http(), &dests);
    QStringList nomes;
    for (int i = 0; i < n; ++i) {
        // Named instances of a queue are skipped, so each queue is listed once, under its plain
        // name.
        if (!dests[i].instance)
            nomes << QString::fromUtf8(dests[i].name);
    }
    cupsFreeDests(n, dests);
    return nomes;
}

QString DestinoPadrao(int limiteMs)
{
    Conexao c(limiteMs);
    if (!c.http())
        return {};
    // A null name asks libcups for the default destination.
    cups_dest_t* d = cupsGetNamedDest(c.http(), nullptr, nullptr);
    if (!d)
        return {};
    const QString nome = QString::fromUtf8(d->name);
    cupsFreeDests(1, d);
    return nome;
}

Resultado EnviaTrabalho(const QString& destino, const QByteArray& dados, const char* formato,
                        const QString& titulo, int limiteMs)
{
    Resultado r;
    auto falha = [&r](Falha f) {
        r.falha = f;
        r.codigo = int(cupsLastError());
        // If libcups reports no error, an internal error is stored instead, so a failure never
        // carries the code 0 that marks success.
        if (r.codigo == 0)
            r.codigo = int(IPP_STATUS_ERROR_INTERNAL);
        r.texto = ultimoErro();
        return r;
    };

    Conexao c(limiteMs);
    if (!c.http() || destino.isEmpty())
        return falha(Falha::Impressora);
    const QByteArray nome = destino.toUtf8();
    cups_dest_t* d = cupsGetNamedDest(c.http(), nome.constData(), nullptr);
    if (!d)
        return falha(Falha::Impressora);
    // The destination is fetched only to prove it exists and is freed at once.
    cupsFreeDests(1, d);

    const QByteArray t = titulo.toUtf8();
    const int job = cupsCreateJob(c.http(), nome.constData(), t.constData(), 0, nullptr);
    if (job <= 0)
        return falha(Falha::Criar);

    auto cancela = [&] { cupsCancelJob2(c.http(), nome.constData(), job, 0); };
    if (cupsStartDocument(c.http(), nome.constData(), job, t.constData(), formato, 1) != HTTP_STATUS_CONTINUE) {
        // The failure is recorded before the cancel, so the code and text are those of the failing
        // step and not of cupsCancelJob2.
        falha(Falha::Transferir);
        cancela();
        return r;
    }
    // An empty document skips the write but is still finished as a job.
    if (!dados.isEmpty() && cupsWriteRequestData(c.http(), dados.constData(), size_t(dados.size())) != HTTP_STATUS_CONTINUE) {
        falha(Falha::Transferir);
        // Ends the open document request on this connection before the cancel request is sent on
        // it.
        cupsFinishDocument(c.http(), nome.constData());
        cancela();
        return r;
    }
    // IPP success statuses run up to IPP_STATUS_OK_EVENTS_COMPLETE, and anything above that is an
    // error.
    if (cupsFinishDocument(c.http(), nome.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        falha(Falha::Escalonar);
        cancela();
        return r;
    }
    r.trabalho = job;
    return r;
}

} // namespace labels::cups
