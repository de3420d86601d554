/*
 * Keeps one installed exception handler behind a mutex and routes escaped exceptions to it,
 * filtering SilentAbort out first. A per-thread depth counter limits how deeply handler calls may
 * nest before errors go to the log instead.
 */
#include "Exceptions.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace korva::app {

SilentAbort::~SilentAbort() = default;
const char* SilentAbort::what() const noexcept { return ""; }

void Abort() { throw SilentAbort(); }

namespace {

QMutex handlerMutex;
ExceptionHandler& installed()
{
    static ExceptionHandler h;
    return h;
}
thread_local int handling = 0;

} // namespace

void SetExceptionHandler(ExceptionHandler handler)
{
    QMutexLocker lock(&handlerMutex);
    installed() = std::move(handler);
}

bool HasExceptionHandler()
{
    QMutexLocker lock(&handlerMutex);
    return bool(installed());
}

QString ExceptionMessage(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void HandleException(QObject* sender, std::exception_ptr error) noexcept
{
    if (!error)
        return;
    // Rethrowing is the only way to test an exception_ptr's type; any other exception falls
    // through to the handler below.
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return;
    } catch (...) {
    }
    ExceptionHandler h;
    {
        QMutexLocker lock(&handlerMutex);
        h = installed();
    }
    // Errors raised inside the handler's own dialog (its nested event loop) are shown too, but a
    // chain of errors that keeps raising new ones while being shown ends in the log.
    if (!h || handling >= 8) {
        qWarning().noquote() << "Erro não tratado:" << ExceptionMessage(error);
        return;
    }
    // The counter rises before the call and falls after it, so eight nested calls are shown and
    // the ninth is logged; because the handler's own exceptions are caught, the decrement always
    // runs.
    ++handling;
    try {
        h(sender, error);
    } catch (...) {
        qWarning().noquote() << "Erro ao mostrar um erro:" << ExceptionMessage(std::current_exception())
                             << "- erro original:" << ExceptionMessage(error);
    }
    --handling;
}

} // namespace korva::app
