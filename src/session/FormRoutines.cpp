/*
 * Switches the controls inside a container recursively, turning plain line edits read-only instead
 * of disabling them, and turns the session company's stored logo bytes into an image.
 */
#include "FormRoutines.h"
#include "SessionRoutines.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace session {

namespace {

// Controls that are switched as a whole; they are never searched for inner controls.
bool isControl(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
           || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w)
           || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
}

} // namespace

void HabilitaControles(QWidget* container, bool habilita)
{
    if (!container)
        return;
    const auto children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        // Only containers are searched: a widget that is not itself a control but has child
        // widgets is handled first, before the widget itself.
        if (!isControl(w) && !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            HabilitaControles(w, habilita);

        // An exact type match: only a plain QLineEdit becomes read-only, while a subclass of it
        // counts as a control and is enabled or disabled.
        if (w->metaObject() == &QLineEdit::staticMetaObject) {
            static_cast<QLineEdit*>(w)->setReadOnly(!habilita);
        } else if (isControl(w) || qobject_cast<QGroupBox*>(w)) {
            // Group boxes are enabled or disabled as a whole, in addition to the switch already
            // applied to their inner controls.
            w->setEnabled(habilita);
        }
    }
}

QImage LogotipoEmpresa(db::Database& db)
{
    const QByteArray dados = LogotipoEmpresaDados(db);
    // No stored bytes, or bytes QImage cannot decode, give a null image.
    if (dados.isEmpty())
        return {};
    return QImage::fromData(dados);
}

} // namespace session
