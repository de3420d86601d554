#pragma once

#include <QGroupBox>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// Small controls of the weighing screen.
namespace weighing {

// Whether a control can take the focus now (shown, enabled, focusable); Foca gives it the focus
// when it can and does nothing otherwise.
bool PodeFocar(const QWidget* w);
void Foca(QWidget* w);

// A radio group with an item index, as the screen's entry-mode group: items are radio buttons laid
// out in a row; setItemIndex() selects one without signals (-1: none). When the operator picks
// another item, editing() comes first (ItemIndex() still answers the old item), then clicked().
class TGrupoOpcoes : public QGroupBox {
    Q_OBJECT
public:
    explicit TGrupoOpcoes(QWidget* parent = nullptr);

    // The captions, in order (called again when the language changes).
    void setItens(const QStringList& captions);
    int count() const { return int(botoes_.size()); }
    QRadioButton* item(int i) const;

    int ItemIndex() const { return indice_; }
    void setItemIndex(int indice);
    void setItemEnabled(int i, bool habilitado);
    bool itemEnabled(int i) const;

signals:
    void editing();
    void clicked();

private:
    void alternado(int id, bool marcado);

    QButtonGroup* grupo_;
    QList<QRadioButton*> botoes_;
    int indice_ = -1;
    bool programado_ = false;
};

// A sound player of the screen over a file of the sound folder (korva::app::Sound): enabled when
// the file exists (Abre), it plays that file; disabled, the system beep sounds instead.
class TPlayerSom : public QObject {
    Q_OBJECT
public:
    TPlayerSom(const QString& arquivo, QObject* parent = nullptr);

    const QString& FileName() const { return arquivo_; }
    bool Enabled() const { return habilitado_; }
    // Enables the player exactly when its file exists.
    void Abre();
    // Plays the file, or beeps when the player is disabled or the file went away. Never fails.
    void Play();

private:
    QString arquivo_;
    bool habilitado_ = false;
};

} // namespace weighing
