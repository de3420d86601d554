/*
 * Decides which application events count as operator activity and installs an application-wide
 * filter that calls back on each one while passing every event through.
 */
#include "Atividade.h"

#include <QCoreApplication>

namespace paradas {

bool EhAtividade(const QObject* destino, const QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == EventoAtividade)
        return true;
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        return true;
    case QEvent::MouseMove:
        // choosing among a menu's items; the mouse moving anywhere else is no activity
        return destino && destino->inherits("QMenu");
    default:
        return false;
    }
}

FiltroAtividade::FiltroAtividade(std::function<void()> aoAtividade, QObject* parent)
    : QObject(parent), aoAtividade_(std::move(aoAtividade))
{
    // The filter is installed only if an application object exists at construction; otherwise it
    // never sees any event.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

FiltroAtividade::~FiltroAtividade()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool FiltroAtividade::eventFilter(QObject* watched, QEvent* event)
{
    if (EhAtividade(watched, event) && aoAtividade_)
        aoAtividade_();
    // Always returns false, so the event still reaches its receiver after the callback.
    return false;
}

} // namespace paradas
