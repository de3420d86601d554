#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QToolButton;
class QWidget;

namespace devices {
class SessaoLeitor;
}

// What the return screen and the return reversal dialog share to read a box label: the code field
// with its search button, and the station's serial reader as a session of the form's own.
namespace returns {

struct CampoCodigo {
    QLineEdit* campo = nullptr;
    QToolButton* botao = nullptr; // "..."
};
// The code field (a large font) and its search button, named, children of `pai`.
CampoCodigo CriaCampoCodigo(QWidget* pai, const char* nomeCampo, const char* nomeBotao);

// The form's reader session (its port named ComPortLeitor), not opened yet. Each code read reaches
// `aoLer` trimmed (an empty one does not); while it is handled the reader drops what arrives, and it
// takes codes again afterwards, however the handler ends.
devices::SessaoLeitor* CriaLeitorRetorno(QWidget* dono, std::function<void(const QString&)> aoLer);

} // namespace returns
