/*
 * A red band that floats over the bottom edge of its parent screen while the database's connection
 * watch reports the database unavailable. The constructor styles the band, watches the parent's
 * events to keep its geometry, and connects the watch's availableChanged signal to mostra. A
 * one-second timer runs only while the band is shown and re-reads the watch's message, so the text
 * follows each reconnection attempt. When the watch object is gone, the QPointer reads null and
 * the database counts as available.
 */
#include "AvisoBancoDados.h"

#include "db/ConnectionWatch.h"
#include "db/Database.h"

#include <QEvent>
#include <QFont>
#include <QPalette>

namespace ui {

namespace {

// Like the module's messages, in Portuguese whatever the form texts' language.
QString textoAviso(const QString& conexao)
{
    QString t = QStringLiteral("Banco de dados inacessível! Reconectando... "
                               "Nenhuma pesagem pode ser confirmada até a conexão voltar.");
    // The connection's own text is added on a separate line only when there is one.
    if (!conexao.isEmpty())
        t += u'\n' + conexao;
    return t;
}

} // namespace

AvisoBancoDados::AvisoBancoDados(db::Database& banco, QWidget* tela) : QLabel(tela), watch_(&banco.watch())
{
    setObjectName(QStringLiteral("lblBancoInacessivel"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 0, 0));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    setFont(f);
    setContentsMargins(8, 6, 8, 6);
    // tela is dereferenced here, so the band needs a parent screen; the filter lets it follow the
    // screen's resizes.
    tela->installEventFilter(this);
    connect(watch_, &db::ConnectionWatch::availableChanged, this, &AvisoBancoDados::mostra);
    atualiza_.setInterval(1000);
    connect(&atualiza_, &QTimer::timeout, this, [this] {
        // The QPointer check covers a watch destroyed while the timer still runs.
        if (watch_ && !watch_->available())
            mostra(false, watch_->message());
    });
    // The current state is applied at once, so a screen opened while the database is already lost
    // shows the band immediately.
    mostra(watch_->available(), watch_->message());
}

bool AvisoBancoDados::disponivel() const { return !watch_ || watch_->available(); }

QString AvisoBancoDados::mensagem() const { return disponivel() ? QString() : textoAviso(watch_->message()); }

void AvisoBancoDados::mostra(bool disponivel, const QString& texto)
{
    setText(disponivel ? QString() : textoAviso(texto));
    setVisible(!disponivel);
    if (disponivel)
        atualiza_.stop();
    else if (!atualiza_.isActive())
        atualiza_.start();
    if (!disponivel) {
        posiciona();
        // raise keeps the band above controls created after it.
        raise();
    }
}

void AvisoBancoDados::posiciona()
{
    QWidget* tela = parentWidget();
    if (!tela)
        return;
    const int largura = tela->width();
    // With word wrap on, heightForWidth gives the wrapped text's height at the full screen width;
    // sizeHint is used when it returns zero or less.
    const int altura = heightForWidth(largura) > 0 ? heightForWidth(largura) : sizeHint().height();
    setGeometry(0, tela->height() - altura, largura, altura);
}

bool AvisoBancoDados::eventFilter(QObject* o, QEvent* e)
{
    // Only a visible band is moved; Show covers the screen's first layout. The base result is
    // returned, so the screen's events are not swallowed.
    if (o == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::Show) && !isHidden())
        posiciona();
    return QLabel::eventFilter(o, e);
}

} // namespace ui
