/*
 * Keeps the subscribers in a state object shared by AvisosPesagem and its subscriptions, keyed by
 * an increasing id. publica hands a delivery to the database's after-commit hook, holding only a
 * weak reference to that state. If the AvisosPesagem is gone by the commit, the notice is dropped.
 * A subscription keeps a weak reference and its id, and erases itself when it is cancelled, moved
 * over or destroyed.
 */
#include "AvisosPesagem.h"

#include <QtGlobal>

#include <exception>
#include <map>

namespace recording {

struct EstadoAvisos {
    std::map<int, AvisosPesagem::Ouvinte> ouvintes;
    int proximoId = 1;
    quint64 entregues = 0;

    void entrega(const Aviso& aviso)
    {
        // Counts every delivery, even one with no subscribers.
        ++entregues;
        // a subscriber may unsubscribe (or subscribe) while being served
        const auto copia = ouvintes;
        // The loop walks a copy, so a subscriber added during delivery is first served by the next
        // notice.
        for (const auto& [id, ouvinte] : copia) {
            // A subscriber removed earlier in this delivery is skipped.
            if (!ouvintes.count(id))
                continue;
            try {
                ouvinte(aviso);
            } catch (const std::exception& x) {
                qWarning("AvisosPesagem: a subscriber failed: %s", x.what());
            } catch (...) {
                qWarning("AvisosPesagem: a subscriber failed");
            }
        }
    }
};

AvisosPesagem::Inscricao::Inscricao(Inscricao&& o) noexcept : estado_(std::move(o.estado_)), id_(o.id_)
{
    // A zero id marks the moved-from subscription; its estado_ is empty, so cancelling it later
    // erases nothing.
    o.id_ = 0;
}

AvisosPesagem::Inscricao& AvisosPesagem::Inscricao::operator=(Inscricao&& o) noexcept
{
    if (this != &o) {
        cancela();
        estado_ = std::move(o.estado_);
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

void AvisosPesagem::Inscricao::cancela()
{
    if (auto estado = estado_.lock())
        estado->ouvintes.erase(id_);
    estado_.reset();
    id_ = 0;
}

AvisosPesagem::AvisosPesagem() : estado_(std::make_shared<EstadoAvisos>()) {}

AvisosPesagem::~AvisosPesagem() = default;

AvisosPesagem::Inscricao AvisosPesagem::inscreve(Ouvinte ouvinte)
{
    Inscricao i;
    i.estado_ = estado_;
    // Ids start at 1 and only grow, so 0 never names a live subscriber.
    i.id_ = estado_->proximoId++;
    estado_->ouvintes.emplace(i.id_, std::move(ouvinte));
    return i;
}

void AvisosPesagem::publica(db::Database& db, Aviso aviso)
{
    std::weak_ptr<EstadoAvisos> estado = estado_;
    db.aposEfetivar([estado, aviso = std::move(aviso)]() {
        if (auto e = estado.lock())
            e->entrega(aviso);
    });
}

quint64 AvisosPesagem::entregues() const { return estado_->entregues; }

} // namespace recording
