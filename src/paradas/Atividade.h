#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

// The operator's activity at the station, as production stop control counts it: a station with
// no activity for the idle time stops.
namespace paradas {

// Posted by every confirmed weighing to its screen: a confirmation is activity too.
inline constexpr QEvent::Type EventoAtividade = QEvent::Type(QEvent::User + 1);

// Whether an event that reaches the application is the operator's activity: a key press (the
// keys of a keyboard-wedge reader's code too), a mouse button press, moving over a menu's items,
// or the confirmation's event. The mouse moving elsewhere is not, nor are timers, the ports'
// and sockets' notices (a scale's or a serial reader's packets) or anything else.
bool EhAtividade(const QObject* destino, const QEvent* evento);

// Watches every event of the application while it lives (an application-wide event filter) and
// calls back on each activity. It never takes an event: every event goes on to its receiver.
class FiltroAtividade : public QObject {
public:
    explicit FiltroAtividade(std::function<void()> aoAtividade, QObject* parent = nullptr);
    ~FiltroAtividade() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> aoAtividade_;
};

} // namespace paradas
