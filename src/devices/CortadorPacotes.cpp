#include "CortadorPacotes.h"

#include <algorithm>

namespace {

// First occurrence of agulha in dados[de, ate) lying wholly inside that range, or -1.
qsizetype procura(const QByteArray& dados, const QByteArray& agulha, qsizetype de, qsizetype ate)
{
    if (agulha.isEmpty() || de < 0 || ate - de < agulha.size())
        return -1;
    const qsizetype i = QByteArrayView(dados).sliced(de, ate - de).indexOf(agulha);
    return i < 0 ? -1 : de + i;
}

} // namespace

void CortadorPacotes::setInicio(const QByteArray& inicio)
{
    inicio_ = inicio;
    limpa();
}

void CortadorPacotes::setFim(const QByteArray& fim)
{
    fim_ = fim;
    limpa();
}

void CortadorPacotes::setTamanhoMaximo(qsizetype bytes)
{
    maximo_ = std::max<qsizetype>(bytes, 16);
}

void CortadorPacotes::reinicia()
{
    dentro_ = inicio_.isEmpty();
    varrido_ = 0;
}

void CortadorPacotes::limpa()
{
    buf_.clear();
    reinicia();
}

void CortadorPacotes::entrega(qsizetype de, qsizetype ate, const Entrega& e)
{
    if (inclui_) {
        e(buf_.sliced(de, ate - de));
        return;
    }
    if (!inicio_.isEmpty() && QByteArrayView(buf_).sliced(de, ate - de).startsWith(inicio_))
        de += inicio_.size();
    if (!fim_.isEmpty() && ate - de >= fim_.size()
        && QByteArrayView(buf_).sliced(de, ate - de).endsWith(fim_))
        ate -= fim_.size();
    e(buf_.sliced(de, ate - de));
}

void CortadorPacotes::alimenta(QByteArrayView dados, const Entrega& e)
{
    if (inicio_.isEmpty() && fim_.isEmpty()) {
        if (!dados.isEmpty())
            e(dados.toByteArray());
        return;
    }
    if (dados.isEmpty())
        return;
    buf_.append(dados);

    const qsizetype li = inicio_.size();
    const qsizetype lf = fim_.size();
    qsizetype pos = 0; // first byte not yet consumed
    for (;;) {
        const qsizetype fimBuf = buf_.size();
        if (!dentro_) {
            const qsizetype i = procura(buf_, inicio_, std::max(pos, varrido_ - li + 1), fimBuf);
            if (i < 0) {
                // Only a start string's beginning at the very end can still matter.
                pos = std::max(pos, fimBuf - li + 1);
                varrido_ = fimBuf;
                break;
            }
            pos = i;
            dentro_ = true;
            varrido_ = i + li;
        }
        // Inside a packet that begins at pos (with its start string, if there is one).
        const qsizetype deInicio = std::max(pos + li, varrido_ - li + 1);
        if (lf > 0) {
            const qsizetype j = procura(buf_, fim_, std::max(pos + li, varrido_ - lf + 1), fimBuf);
            // Without a stop yet, the end of the buffer may hold the first bytes of one; a stop
            // string that begins like the start string must not pass for a new start there.
            qsizetype decidido = fimBuf;
            if (j < 0)
                for (qsizetype p = std::max(pos + li, fimBuf - lf + 1); p < fimBuf; ++p)
                    if (QByteArrayView(fim_).startsWith(QByteArrayView(buf_).sliced(p))) {
                        decidido = p;
                        break;
                    }
            const qsizetype k = li > 0 ? procura(buf_, inicio_, deInicio, j >= 0 ? j : decidido) : -1;
            if (k >= 0) {
                // A new start before any stop: the unfinished packet is lost.
                ++descartados_;
                pos = k;
                varrido_ = k + li;
                continue;
            }
            if (j >= 0) {
                entrega(pos, j + lf, e);
                pos = j + lf;
                dentro_ = li == 0;
                varrido_ = pos;
                continue;
            }
            varrido_ = decidido;
            break;
        } else {
            const qsizetype k = procura(buf_, inicio_, deInicio, fimBuf);
            if (k >= 0) {
                entrega(pos, k, e);
                pos = k;
                varrido_ = k + li;
                continue;
            }
        }
        varrido_ = fimBuf;
        break;
    }

    if (pos > 0) {
        buf_.remove(0, pos);
        varrido_ = std::max<qsizetype>(0, varrido_ - pos);
    }
    if (buf_.size() > maximo_) {
        // An unfinished packet this long is no packet of a device: drop it, keeping only what
        // could be the beginning of a delimiter.
        ++descartados_;
        const qsizetype guarda = std::max(li, lf) - 1;
        buf_ = buf_.right(guarda);
        reinicia();
    }
}

void CortadorPacotes::descarrega(const Entrega& e)
{
    if (inicio_.isEmpty() || !fim_.isEmpty() || !dentro_ || buf_.size() <= inicio_.size())
        return;
    entrega(0, buf_.size(), e);
    limpa();
}
