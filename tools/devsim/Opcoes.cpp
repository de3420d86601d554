/*
 * Parses the argument list in one pass, sorting each argument into positional text, a tool option
 * or flag stored in valores_, or a record field written straight into registro. The field names
 * are also listed in campos_.
 */
#include "Opcoes.h"

#include "devices/TextoVisivel.h"

namespace devsim {

bool Opcoes::le(const QStringList& argumentos, const QStringList& comValor, const QStringList& semValor,
                devices::TParametrizacaoPeriferico& registro, QString* erro)
{
    // Names match case-insensitively. Keys are stored lowercased, so tem and valor also ignore
    // case.
    auto contem = [](const QStringList& l, const QString& n) { return l.contains(n, Qt::CaseInsensitive); };
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString a = argumentos.at(i);
        // Anything without a leading "--" is positional, including "-x" and negative numbers.
        if (!a.startsWith(QStringLiteral("--"))) {
            posicionais_ << a;
            continue;
        }
        QString nome = a.mid(2);
        QString valor;
        bool temValor = false;
        const qsizetype igual = nome.indexOf(u'=');
        // "--tcp=5000" splits into the name "tcp" and the value "5000".
        if (igual >= 0) {
            valor = nome.mid(igual + 1);
            nome = nome.left(igual);
            temValor = true;
        }
        if (contem(semValor, nome)) {
            // A bare flag stores "1", and "--flag=0" stores "0".
            valores_.insert(nome.toLower(), temValor ? valor : QStringLiteral("1"));
            continue;
        }
        const devices::CampoParametrizacao* campo = devices::CampoPorNome(nome);
        if (!contem(comValor, nome) && !campo) {
            *erro = QStringLiteral("opção desconhecida: --") + nome;
            return false;
        }
        // In "--tcp 5000" the next argument is taken as the value, even if it starts with "--".
        if (!temValor) {
            if (i + 1 >= argumentos.size()) {
                *erro = QStringLiteral("falta o valor de --") + nome;
                return false;
            }
            valor = argumentos.at(++i);
        }
        // A tool option that shares a name with a record field is treated as the tool option.
        if (contem(comValor, nome)) {
            valores_.insert(nome.toLower(), valor);
            continue;
        }
        // Escape sequences are decoded only for record fields. Tool option values are kept exactly
        // as given.
        if (!campo->define(registro, devices::DesescapaTexto(valor))) {
            *erro = QStringLiteral("valor inválido para --") + nome + QStringLiteral(": ") + valor;
            return false;
        }
        // Keeps the name as the field table spells it, not as it was typed.
        campos_ << QLatin1String(campo->nome);
    }
    return true;
}

} // namespace devsim
