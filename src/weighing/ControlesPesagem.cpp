/*
 * Helpers and small controls for the weighing screen. The focus helper moves the focus only to a
 * widget that is visible, enabled and accepts focus. TGrupoOpcoes keeps its selected position in
 * indice_ and uses programado_ to tell selections made from code apart from operator clicks, so
 * only the latter raise editing() and clicked(). TPlayerSom records in Abre whether its sound file
 * was found, and Play falls back to the beep.
 */
#include "ControlesPesagem.h"

#include "app/Sound.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>

namespace weighing {

bool PodeFocar(const QWidget* w) { return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; }

void Foca(QWidget* w)
{
    if (PodeFocar(w))
        w->setFocus(Qt::OtherFocusReason);
}

TGrupoOpcoes::TGrupoOpcoes(QWidget* parent) : QGroupBox(parent), grupo_(new QButtonGroup(this))
{
    grupo_->setExclusive(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    connect(grupo_, &QButtonGroup::idToggled, this, &TGrupoOpcoes::alternado);
}

// Buttons are only ever added, with a group id equal to their position; later calls just rename
// them. Example: a first call with 3 captions creates ids 0 to 2, and a second call with 3
// captions only changes their text.
void TGrupoOpcoes::setItens(const QStringList& captions)
{
    for (int i = 0; i < captions.size(); ++i) {
        if (i >= botoes_.size()) {
            auto* b = new QRadioButton(this);
            b->setObjectName(QStringLiteral("%1_item%2").arg(objectName()).arg(i));
            layout()->addWidget(b);
            grupo_->addButton(b, i);
            botoes_.append(b);
        }
        botoes_[i]->setText(captions[i]);
    }
}

QRadioButton* TGrupoOpcoes::item(int i) const { return i >= 0 && i < botoes_.size() ? botoes_[i] : nullptr; }

void TGrupoOpcoes::setItemIndex(int indice)
{
    // While this flag is set, alternado records the new index but emits nothing.
    programado_ = true;
    if (indice >= 0 && indice < botoes_.size()) {
        botoes_[indice]->setChecked(true);
    } else if (QAbstractButton* marcado = grupo_->checkedButton()) {
        grupo_->setExclusive(false);
        marcado->setChecked(false);
        grupo_->setExclusive(true);
    }
    programado_ = false;
    // An out-of-range index is stored as -1. Example: 5 with 3 buttons gives -1.
    indice_ = (indice >= 0 && indice < botoes_.size()) ? indice : -1;
}

void TGrupoOpcoes::setItemEnabled(int i, bool habilitado)
{
    if (QRadioButton* b = item(i))
        b->setEnabled(habilitado);
}

bool TGrupoOpcoes::itemEnabled(int i) const
{
    QRadioButton* b = item(i);
    return b && b->isEnabled();
}

void TGrupoOpcoes::alternado(int id, bool marcado)
{
    // idToggled fires for both the old and the new button; only the newly checked one, and only a
    // real change, goes on.
    if (!marcado || id == indice_)
        return;
    if (programado_) {
        indice_ = id;
        return;
    }
    // editing() is emitted before indice_ changes, so its handlers still read the previous item.
    emit editing();
    indice_ = id;
    emit clicked();
}

TPlayerSom::TPlayerSom(const QString& arquivo, QObject* parent) : QObject(parent), arquivo_(arquivo) {}

void TPlayerSom::Abre() { habilitado_ = !korva::app::Sound::FilePath(arquivo_).isEmpty(); }

void TPlayerSom::Play()
{
    if (!habilitado_ || !korva::app::Sound::PlayFile(arquivo_))
        korva::app::Sound::Beep();
}

} // namespace weighing
