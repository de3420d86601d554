/*
 * Builds the shared pieces for reading a box label: a code field in a 14-point font with its "..."
 * button, and a reader session owned by the form. The session's code signal reaches the callback
 * trimmed, and blank codes are skipped. The reader is suspended during the callback and freed by a
 * scope guard on every exit.
 */
#include "LeitorRetorno.h"

#include "app/Exceptions.h"
#include "devices/SessaoLeitor.h"

#include <QLineEdit>
#include <QSerialPort>
#include <QToolButton>

namespace returns {

CampoCodigo CriaCampoCodigo(QWidget* pai, const char* nomeCampo, const char* nomeBotao)
{
    CampoCodigo c;
    c.campo = new QLineEdit(pai);
    c.campo->setObjectName(QLatin1String(nomeCampo));
    QFont grande = c.campo->font();
    grande.setPointSize(14);
    c.campo->setFont(grande);
    c.botao = new QToolButton(pai);
    c.botao->setObjectName(QLatin1String(nomeBotao));
    c.botao->setText(QStringLiteral("..."));
    return c;
}

devices::SessaoLeitor* CriaLeitorRetorno(QWidget* dono, std::function<void(const QString&)> aoLer)
{
    auto* leitor = new devices::SessaoLeitor(dono);
    leitor->porta()->setObjectName(QStringLiteral("ComPortLeitor"));
    QObject::connect(leitor, &devices::SessaoLeitor::codigo, dono,
                     korva::app::Slot(dono, [leitor, aoLer = std::move(aoLer)](const QString& codigo) {
                         const QString lido = codigo.trimmed();
                         if (lido.isEmpty())
                             return;
                         // Suspended before the handler runs; Libera's destructor calls libera on
                         // normal return and during stack unwinding alike, so an exception in
                         // aoLer cannot leave the reader suspended.
                         leitor->suspende();
                         struct Libera {
                             devices::SessaoLeitor* l;
                             ~Libera() { l->libera(); }
                         } libera{leitor};
                         aoLer(lido);
                     }));
    return leitor;
}

} // namespace returns
