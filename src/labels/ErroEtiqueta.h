#pragma once

#include <QString>

#include <stdexcept>

namespace labels {

// A failure of printing or of a label layout whose text is the operator's message. The label
// thread shows it with MensagemPadrao; inside a weighing confirmation it undoes the weighing and
// the confirmation shows it.
class ErroEtiqueta : public std::runtime_error {
public:
    explicit ErroEtiqueta(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

} // namespace labels
