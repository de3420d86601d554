#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace db {
class ConnectionWatch;
class Database;
}

namespace ui {

// A band across a screen that tells the operator the database is unreachable and that the
// station is reconnecting ("Banco de dados inacessível! Reconectando..."), with the lost
// connection's own text. It follows the database's watch: shown when the database is lost, hidden
// by itself when it is back (the watch reconnects in the background); while shown, its text follows
// the latest reconnection attempt's (once a second). It floats over the screen's
// controls, at the bottom edge, and needs no room in its layout. A screen asks disponivel() before
// it writes and refuses with mensagem() meanwhile.
class AvisoBancoDados : public QLabel {
    Q_OBJECT
public:
    AvisoBancoDados(db::Database& banco, QWidget* tela);

    // The database is connected (or was never lost).
    bool disponivel() const;
    // What the operator is told while the database is unreachable (empty when available).
    QString mensagem() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostra(bool disponivel, const QString& texto);
    void posiciona();

    QPointer<db::ConnectionWatch> watch_;
    QTimer atualiza_;
};

} // namespace ui
